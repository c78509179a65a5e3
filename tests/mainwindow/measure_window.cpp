// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Times the real main window on a savegame next to the same work through the core with no
// window, on the same files, and prints each pair and the ratio: the first read, then a first
// pass of each kind (= and != against the previous read, = against an entered value) on a fresh
// search, with the peak memory of each step (of the whole process, the libraries included). The
// savegame is GAME; it holds OLD's bytes for each read before a pass and NEW's for the pass. With
// three more files, a savegame where the pass leaves 1000 places, it also times filling the
// result list with their rows.
// Usage: trovelight_measure_window OLD NEW GAME [ROWS-OLD ROWS-NEW ROWS-GAME]
// (run it with QT_QPA_PLATFORM=offscreen; scripts/measure-window does).
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>

#include "mainwindow/main_window.h"
#include "platform/qt/qt_form_layout.h"
#include "platform/qt/qt_screen_metrics.h"
#include "platform/registry.h"
#include "session/search_step.h"
#include "settings/registry_settings.h"
#include "support/scripted_ui_services.h"
#include "support/temporary_folder.h"

namespace {

using namespace trovelight;

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peak of this process's resident memory since the last reset, in bytes.
std::uint64_t peakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The savegame as the game leaves it: the bytes of one of the two prepared files.
struct Savegame {
    std::filesystem::path old;
    std::filesystem::path changed;
    std::filesystem::path game;

    void holdOld() const { copy(old); }
    void holdChanged() const { copy(changed); }

private:
    void copy(const std::filesystem::path& from) const {
        std::filesystem::copy_file(from, game, std::filesystem::copy_options::overwrite_existing);
    }
};

// What one pass compares, as the window's buttons and the core's settings say it.
struct PassKind {
    const char* name;
    const char* comparisonButton;
    std::int16_t comparison;
    const char* value;  // empty: against the previous read

    bool againstEnteredValue() const { return value[0] != '\0'; }
};

// The core's side of a step: reads the savegame as the command line does and keeps nothing of
// what it is told.
class QuietFrontEnd final : public SearchFrontEnd {
public:
    explicit QuietFrontEnd(std::string path) : m_path(std::move(path)) {}
    std::variant<Snapshot, SavegameFailure> readSavegame() override {
        return trovelight::readSavegame(m_path);
    }
    void showStatus(WorkStep) override {}
    void showCount(std::int32_t) override {}
    void showRows(const std::vector<ResultRow>&) override {}
    void tell(SearchNotice) override {}

private:
    std::string m_path;
};

// The steps as the window takes them: the user's clicks on the real widgets.
class WindowDriver {
public:
    explicit WindowDriver(const std::string& game)
        : m_game(game),
          m_registry(m_folder.path() / "registry.reg"),
          m_settings(m_registry),
          m_window(m_session, m_settings, m_screen, m_ui) {
        if (!m_window.Form_Load()) {
            std::cerr << "trovelight_measure_window: the screen is too small\n";
            std::exit(1);
        }
        m_window.show();
        // The window's first painting is not part of any step.
        if (!QTest::qWaitForWindowExposed(&m_window)) {
            std::cerr << "trovelight_measure_window: the window was never shown\n";
            std::exit(1);
        }
        QApplication::processEvents();
    }

    void read() {
        m_ui.pickNext(m_game);
        click("Savegame");
    }
    void reset() {
        m_ui.answerNext(MessageAnswer::Yes);
        click("cmdReset");
    }
    void choose(const PassKind& kind) {
        click(kind.againstEnteredValue() ? "optEnteredValue" : "optPreviousValue");
        click(kind.comparisonButton);
        if (kind.againstEnteredValue()) {
            m_window.findChild<QLineEdit*>(QStringLiteral("txtValue"))
                ->setText(QString::fromLatin1(kind.value));
        }
    }
    void search() { click("cmdSearch"); }

private:
    void click(const char* name) {
        QTest::mouseClick(m_window.findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
    }

    std::string m_game;
    testing::TemporaryFolder m_folder;
    Registry m_registry;
    modRegistry m_settings;
    QtScreenMetrics m_screen;
    testing::ScriptedUiServices m_ui;
    SearchSession m_session;
    MainWindow m_window;
};

// The same steps through the core, as the command line takes them.
class CoreDriver {
public:
    explicit CoreDriver(const std::string& game) : m_front(game) {
        m_session.state.savegamePath = game;
    }

    void read() { (void)newSearchStep(m_session, m_front); }
    void reset() { (void)resetStep(m_session, m_front); }
    void choose(const PassKind& kind) {
        m_session.state.compareTo =
            kind.againstEnteredValue() ? CompareTo::kEnteredValue : CompareTo::kPreviousValue;
        m_session.state.comparisonType = kind.comparison;
        m_session.valueText = kind.value;
    }
    void search() { (void)searchStep(m_session, m_front); }

private:
    QuietFrontEnd m_front;
    SearchSession m_session;
};

struct StepTime {
    double seconds = 0;
    std::uint64_t peak = 0;
};

// The first read, then for each kind a first pass on a fresh search: Reset on the old bytes,
// then Search on the new ones. Only the read and the Search are timed.
template <typename Driver>
std::vector<StepTime> timeSteps(const Savegame& savegame, const std::vector<PassKind>& kinds) {
    Driver driver(savegame.game.string());
    std::vector<StepTime> times;
    const auto timed = [&](const std::function<void()>& step) {
        resetPeakMemory();
        const double seconds = secondsOf(step);
        times.push_back({seconds, peakMemory()});
    };
    savegame.holdOld();
    timed([&] { driver.read(); });
    for (const PassKind& kind : kinds) {
        savegame.holdOld();
        driver.reset();
        savegame.holdChanged();
        driver.choose(kind);
        timed([&] { driver.search(); });
    }
    return times;
}

// Each step's median over the rounds.
std::vector<StepTime> medians(const std::vector<std::vector<StepTime>>& rounds) {
    std::vector<StepTime> result;
    for (std::size_t step = 0; step < rounds.front().size(); ++step) {
        std::vector<double> seconds;
        std::uint64_t peak = 0;
        for (const auto& round : rounds) {
            seconds.push_back(round[step].seconds);
            peak = std::max(peak, round[step].peak);
        }
        std::ranges::sort(seconds);
        result.push_back({seconds[seconds.size() / 2], peak});
    }
    return result;
}

// Three rounds, the window first in one and the core first in the next, since whichever runs
// first on a fresh file pays for the page cache; each step's median and its highest peak.
void measure(const Savegame& savegame, const std::vector<PassKind>& kinds) {
    constexpr int kRounds = 3;
    std::vector<std::vector<StepTime>> windowRounds;
    std::vector<std::vector<StepTime>> coreRounds;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            windowRounds.push_back(timeSteps<WindowDriver>(savegame, kinds));
            coreRounds.push_back(timeSteps<CoreDriver>(savegame, kinds));
        } else {
            coreRounds.push_back(timeSteps<CoreDriver>(savegame, kinds));
            windowRounds.push_back(timeSteps<WindowDriver>(savegame, kinds));
        }
    }
    const std::vector<StepTime> window = medians(windowRounds);
    const std::vector<StepTime> core = medians(coreRounds);
    const auto size = static_cast<double>(std::filesystem::file_size(savegame.game));
    for (std::size_t step = 0; step < window.size(); ++step) {
        const char* name = step == 0 ? "first read" : kinds[step - 1].name;
        std::cout << std::fixed << std::setprecision(3) << std::left << std::setw(18) << name
                  << std::right << " window " << std::setw(6) << window[step].seconds << " s, core "
                  << std::setw(6) << core[step].seconds << " s, window / core "
                  << std::setprecision(2) << window[step].seconds / core[step].seconds
                  << "; peak: window " << static_cast<double>(window[step].peak) / size << ", core "
                  << static_cast<double>(core[step].peak) / size << " bytes per byte" << std::endl;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    loadLayoutFonts();
    if (argc != 4 && argc != 7) {
        std::cerr
            << "usage: trovelight_measure_window OLD NEW GAME [ROWS-OLD ROWS-NEW ROWS-GAME]\n";
        return 1;
    }
    measure({argv[1], argv[2], argv[3]},
            {{"= previous", "optEqual", ComparisonType::kEqual, ""},
             {"!= previous", "optNotEqual", ComparisonType::kNotEqual, ""},
             {"= entered value", "optEqual", ComparisonType::kEqual, "7"}});
    if (argc == 7) {
        measure({argv[4], argv[5], argv[6]},
                {{"1000 rows listed", "optNotEqual", ComparisonType::kNotEqual, ""}});
    }
    return 0;
}
