// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "mainwindow/main_window_fixture.h"
#include "platform/qt/qt_end_signals.h"
#include "texts/messages.h"

// The process environment, copied into the spawned program's environment below.
extern char** environ;

namespace trovelight::testing {
namespace {

using ::testing::ElementsAreArray;

// Turns a message constant into a std::string so it can be compared with the shown texts.
std::string text(std::string_view message) {
    return std::string(message);
}

// The commands that run a search step, each with the messages that end it.
enum class Command { SearchThatNarrows, SearchThatKeepsNothing, SearchWhoseReadFails, Reset, Pick };

// The window with the program's end recorded as it comes.
class MainWindowEndingTest : public MainWindowTest {
protected:
    // What the user could see when the program ended.
    struct End {
        bool busy;
        bool underAMessage;
        std::size_t messagesShown;
    };

    // onMessage records that a message is up while duringMessage runs, and each programEnds signal
    // records what was on screen at that moment.
    MainWindowEndingTest() {
        ui.onMessage = [this](const MessageRequest& request) {
            m_underAMessage = true;
            if (duringMessage) {
                duringMessage(request);
            }
            m_underAMessage = false;
        };
        QObject::connect(&window(), &MainWindow::programEnds, [this] {
            // Pushes a record on every emit, so the tests can tell one end from several.
            ends.push_back({ui.busy(), m_underAMessage, ui.shown().size()});
        });
    }

    // Picks the savegame, and reads it unless `command` does.
    void prepare(Command command) {
        // Offsets 0 to 255 hold bytes 0 to 255, one distinct value at each.
        bytes = countingBytes(256);
        path = writeSavegame(bytes);
        // Pick does its own first read, so only the other commands read the file here; the
        // messages of that read are then forgotten so run() starts from none.
        if (command != Command::Pick) {
            pickSavegame(path);
            ui.forgetShown();
        }
    }

    // Runs `command` on the prepared search; returns the messages it must show.
    std::vector<std::string> run(Command command) {
        switch (command) {
            case Command::SearchThatNarrows:
                // Changing only offset 100, from 100 to 200, leaves one offset whose value is not
                // equal, so the search keeps just that address.
                bytes[100] = 200;
                writeSavegame(bytes);
                click("optNotEqual");
                search();
                return {text(messages::kAddressMaybeInList)};
            case Command::SearchThatKeepsNothing:
                // The file is unchanged, so a not-equal search keeps nothing; the search then
                // restarts with a fresh read, hence the second message.
                click("optNotEqual");
                search();
                return {text(messages::kNoneFound), text(messages::kReadComplete)};
            case Command::SearchWhoseReadFails:
                // The pass reads a file that is gone, so it ends with the file-not-found failure.
                std::filesystem::remove(path);
                search();
                return {"53\r\nFile not found"};
            case Command::Reset:
                // The reset asks first; answering Yes lets it go on.
                ui.answerNext(MessageAnswer::Yes);
                click("cmdReset");
                return {text(messages::kConfirmReset)};
            case Command::Pick:
                pickSavegame(path);
                return {text(messages::kReadComplete)};
        }
        // Reached only for a value outside the enumerators.
        return {};
    }

    // The command ran to its end with every message, and then the program ended once, with the
    // settings stored.
    void expectEndedAfter(const std::vector<std::string>& messages) {
        // Ending once, not busy, with no message up and after the last message, proves the close
        // waited for the whole step; the window must be hidden and both settings stored.
        EXPECT_THAT(ui.shownTexts(), ElementsAreArray(messages));
        ASSERT_EQ(ends.size(), 1U) << "the program must end, once";
        EXPECT_FALSE(ends[0].busy) << "ended during the work";
        EXPECT_FALSE(ends[0].underAMessage) << "ended while a message was up";
        EXPECT_EQ(ends[0].messagesShown, messages.size()) << "ended before the last message";
        EXPECT_FALSE(window().isVisible());
        EXPECT_EQ(stored(SettingName::kCompareTo), state.compareTo);
        EXPECT_TRUE(stored(SettingName::kMainWindowY).has_value());
    }

    std::vector<std::uint8_t> bytes;
    std::string path;
    // Runs while a message is up, before it is answered.
    std::function<void(const MessageRequest&)> duringMessage;
    std::vector<End> ends;

private:
    // Set only while onMessage runs.
    bool m_underAMessage = false;
};

// When the request to close comes during a command.
enum class CloseAt { WorkStarts, FirstMessage };

struct CloseCase {
    const char* name;
    Command command;
    CloseAt at;

    // Lets gtest print the case by its name in failure output.
    friend void PrintTo(const CloseCase& tested, std::ostream* out) { *out << tested.name; }
};

class CloseDuringAStepEndingTest : public MainWindowEndingTest,
                                   public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringAStepEndingTest, WaitsForTheWorkAndItsMessagesThenEndsTheProgram) {
    const CloseCase& close = GetParam();
    prepare(close.command);
    bool asked = false;
    // std::exchange lets only the first call close the window; later busy notices and messages of
    // the same step are left alone.
    const auto closeOnce = [this, &asked] {
        if (!std::exchange(asked, true)) {
            window().close();
        }
    };
    // WorkStarts closes from the busy hook; the other case closes under the first message that has
    // an OK button alone.
    if (close.at == CloseAt::WorkStarts) {
        ui.onBusy = closeOnce;
    } else {
        // From within the message box, as its event loop would deliver it.
        duringMessage = [&](const MessageRequest& request) {
            if (request.buttons == MessageButtons::Ok) {
                closeOnce();
            }
        };
    }
    const std::vector<std::string> messages = run(close.command);
    // Proves the close was really requested; without it the check below could pass with no close
    // at all.
    EXPECT_TRUE(asked);
    expectEndedAfter(messages);
}

// The empty prefix with the name function below names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    , CloseDuringAStepEndingTest,
    ::testing::Values(
        CloseCase{"SearchAsTheWorkStarts", Command::SearchThatNarrows, CloseAt::WorkStarts},
        CloseCase{"SearchUnderItsMessage", Command::SearchThatNarrows, CloseAt::FirstMessage},
        CloseCase{"SearchKeepingNothingAsTheWorkStarts", Command::SearchThatKeepsNothing,
                  CloseAt::WorkStarts},
        // The fresh read and its message come after the message the close came under.
        CloseCase{"SearchKeepingNothingUnderItsFirstMessage", Command::SearchThatKeepsNothing,
                  CloseAt::FirstMessage},
        CloseCase{"FailedSearchUnderItsMessage", Command::SearchWhoseReadFails,
                  CloseAt::FirstMessage},
        CloseCase{"ResetAsTheWorkStarts", Command::Reset, CloseAt::WorkStarts},
        CloseCase{"PickAsTheWorkStarts", Command::Pick, CloseAt::WorkStarts},
        CloseCase{"PickUnderItsMessage", Command::Pick, CloseAt::FirstMessage}),
    [](const ::testing::TestParamInfo<CloseCase>& tested) {
        // The name given in the case becomes the test's name.
        return std::string(tested.param.name);
    });

// SIGTERM is raised as soon as the window turns busy, so the signal comes in the middle of the
// search.
TEST_F(MainWindowEndingTest, ASignalDuringASearchStoresTheSettingsAtOnceAndEndsAfterTheStep) {
    const QtEndSignals endSignals;
    QObject::connect(&endSignals, &QtEndSignals::endRequested, &window(), &MainWindow::endProgram);
    prepare(Command::SearchThatNarrows);
    ui.onBusy = [] { ::raise(SIGTERM); };
    std::optional<std::int16_t> storedUnderTheMessage;
    // Reads the stored window position while the step's message is up, which is before the program
    // ends.
    duringMessage = [this, &storedUnderTheMessage](const MessageRequest&) {
        storedUnderTheMessage = stored(SettingName::kMainWindowY);
    };
    const std::vector<std::string> messages = run(Command::SearchThatNarrows);
    // The signal must have been caught by QtEndSignals rather than ending the test process.
    EXPECT_EQ(endSignals.caught(), SIGTERM);
    EXPECT_TRUE(storedUnderTheMessage.has_value())
        << "a kill after the signal would lose the settings";
    expectEndedAfter(messages);
}

TEST_F(MainWindowEndingTest, ASignalBetweenCommandsEndsAtOnce) {
    const QtEndSignals endSignals;
    QObject::connect(&endSignals, &QtEndSignals::endRequested, &window(), &MainWindow::endProgram);
    ::raise(SIGINT);
    // Delivers the end request; nothing is running, so the program must end here with no message.
    QCoreApplication::processEvents();
    expectEndedAfter({});
}

// The built program, ended by a signal as a logout, Ctrl+C or a closed terminal ends it.
struct EndSignal {
    const char* name;
    int number;

    friend void PrintTo(const EndSignal& tested, std::ostream* out) { *out << tested.name; }
};

class WindowProgramEndingTest : public ::testing::TestWithParam<EndSignal> {
protected:
    // Bound on each wait: for the start, and for the end.
    static constexpr auto kPatience = std::chrono::seconds(60);

    // Starts the program on the offscreen display with its settings in `config`.
    static pid_t start(const std::filesystem::path& config) {
        // The settings folder and the offscreen display come first; the copy below skips any
        // inherited value of either, so the child has exactly one of each.
        std::vector<std::string> variables{"XDG_CONFIG_HOME=" + config.string(),
                                           "QT_QPA_PLATFORM=offscreen"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view name(*variable);
            if (!name.starts_with("XDG_CONFIG_HOME=") && !name.starts_with("QT_QPA_PLATFORM=")) {
                variables.emplace_back(name);
            }
        }
        // Pointers into the strings of `variables`, which is not changed from here on and outlives
        // the spawn.
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        // Both output streams of the child go to /dev/null so its messages do not mix with the
        // test's.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string program = TROVELIGHT_WINDOW;
        // The only argument is the program's own path.
        std::array<char*, 2> arguments{program.data(), nullptr};
        pid_t child = -1;
        const int failed = posix_spawn(&child, program.c_str(), &quiet, nullptr, arguments.data(),
                                       environment.data());
        posix_spawn_file_actions_destroy(&quiet);
        // Returns -1 when the spawn fails, which the caller's check for a positive id catches.
        return failed == 0 ? child : -1;
    }

    // Polls every 10 ms until `done` holds, giving up after kPatience.
    static bool waitFor(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
};

TEST_P(WindowProgramEndingTest, StoresTheSettingsAndEndsByTheSignal) {
    // A fresh settings folder, so the program starts as for a first run.
    const HiveFolder config;
    const pid_t program = start(config.folder());
    ASSERT_GT(program, 0);
    // The load step stores the program's folder first: by then the signals are caught.
    const bool loading = waitFor([&config] { return config.hiveExists(); });
    ::kill(program, loading ? GetParam().number : SIGKILL);
    ASSERT_TRUE(loading) << "the program did not start";
    int status = 0;
    // waitpid with WNOHANG returns the child's id only once it has ended, and reaps it then.
    const bool ended = waitFor([&] { return ::waitpid(program, &status, WNOHANG) == program; });
    // A program still running is killed and waited for without a time limit, so no child is left
    // behind.
    if (!ended) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
    }
    ASSERT_TRUE(ended) << "the program did not end";
    // A normal exit is not enough: the status must show the very signal that was sent.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().number)
        << "whoever started the program learns that the signal ended it";

    // Reads back the settings the ended program stored in its folder.
    Registry registry(config.hivePath());
    modRegistry settings(registry);
    // After a fresh start with nothing stored, the program must have stored one-byte data size and
    // hexadecimal display, along with both window coordinates.
    EXPECT_EQ(storedNumber(settings, SettingName::kDataSize), DataSize::kOneByte);
    EXPECT_EQ(storedNumber(settings, SettingName::kShowValuesAs), ShowValuesAs::kHexadecimal);
    EXPECT_TRUE(storedNumber(settings, SettingName::kMainWindowX).has_value());
    EXPECT_TRUE(storedNumber(settings, SettingName::kMainWindowY).has_value());
}

INSTANTIATE_TEST_SUITE_P(, WindowProgramEndingTest,
                         ::testing::Values(EndSignal{"Term", SIGTERM},
                                           EndSignal{"Interrupt", SIGINT},
                                           EndSignal{"HangUp", SIGHUP}),
                         [](const ::testing::TestParamInfo<EndSignal>& tested) {
                             return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace trovelight::testing
