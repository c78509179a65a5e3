// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Shows the Options, About, Change Value and Bytes Around dialogs and the help window as the X
// server shows them, framed by the window manager, and saves a picture of each. Usage:
// trovelight_dialog_screenshots OUTPUT-FOLDER (run it under an X server such as xvfb-run;
// docs/screenshots.md says how).
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <iostream>
#include <random>

#include "dialogs/about_dialog.h"
#include "dialogs/bytes_around_dialog.h"
#include "dialogs/change_value_dialog.h"
#include "dialogs/help_window.h"
#include "dialogs/options_dialog.h"
#include "platform/qt/qt_form_layout.h"
#include "platform/registry.h"
#include "support/scripted_ui_services.h"
#include "support/temporary_folder.h"
#include "support/window_picture.h"

namespace {

// Takes the framed picture of window, then hides the window and writes the picture to path. It
// returns false, with a line on standard error, if the picture is null or cannot be written.
bool save(QWidget& window, const QString& path) {
    const QPixmap picture = trovelight::testing::framedPicture(window);
    if (picture.isNull()) {
        std::cerr << "trovelight_dialog_screenshots: a window was never shown\n";
        return false;
    }
    // The next picture shows its window alone.
    window.hide();
    if (!picture.save(path)) {
        std::cerr << "trovelight_dialog_screenshots: cannot write " << path.toStdString() << '\n';
        return false;
    }
    return true;
}

// Two reads of a savegame in which the gold went from 150 to 175 while a few other bytes changed.
trovelight::BytesAround goldAround() {
    // A fixed seed gives the same bytes, and so the same picture, on every run.
    std::mt19937 random(2026);
    std::vector<std::uint8_t> bytes(1024);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random() % 256);
    }
    // The gold byte sits at index kGold - 1, which is 0x1A4, the address the Change Value dialog
    // shows with 175 below.
    constexpr std::int32_t kGold = 0x1A5;
    bytes[kGold - 1] = 150;
    const auto before = trovelight::Snapshot::fromBytes(bytes);
    bytes[kGold - 1] = 175;
    // Three other bytes are drawn afresh, so the two reads differ in more than the gold.
    for (const std::size_t moved : {0x160, 0x161, 0x1F2}) {
        bytes[moved] = static_cast<std::uint8_t>(random() % 256);
    }
    const auto last = trovelight::Snapshot::fromBytes(bytes);
    return {last, trovelight::readBeforeAround(before, kGold, 1, last.length()), kGold, 1,
            trovelight::ShowAddressAs::kHexadecimal};
}

}  // namespace

int main(int argc, char* argv[]) {
    // QApplication takes its own options out of argc and argv, so the count checked below is of
    // the remaining arguments.
    QApplication application(argc, argv);
    trovelight::loadLayoutFonts();
    if (argc != 2) {
        std::cerr << "usage: trovelight_dialog_screenshots OUTPUT-FOLDER\n";
        return 1;
    }
    // Each picture is written into this folder under the name its save call gives.
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/");
    // Settings are read from and written to registry.reg inside a temporary folder held for this
    // run.
    const trovelight::testing::TemporaryFolder hive;
    trovelight::Registry registry(hive.path() / "registry.reg");
    trovelight::modRegistry settings(registry);
    trovelight::SearchState state;
    trovelight::testing::ScriptedUiServices ui;
    const QSize screen = QApplication::primaryScreen()->size();
    // The real screen size in the twip units that kScreen uses in the tests, 15 to a pixel; a 1024
    // x 768 screen gives 15360 x 11520.
    const trovelight::ScreenTwips twips{static_cast<float>(screen.width() * 15),
                                        static_cast<float>(screen.height() * 15),
                                        15,
                                        15,
                                        {{0, 0, screen.width(), screen.height()}}};
    QWidget owner;

    auto* options = new trovelight::OptionsDialog(&owner, state, settings, ui, twips);
    auto* about = new trovelight::AboutDialog(&owner, state, settings, ui, twips);
    if (!save(*options, folder + QStringLiteral("options-dialog.png")) ||
        !save(*about, folder + QStringLiteral("about-dialog.png"))) {
        return 1;
    }

    // The row at 000001A4 holding 175, as in goldAround. Its caller hands back a default outcome,
    // and OK is never pressed here.
    trovelight::ChangeValueDialog change(
        &owner, {"000001A4", 175}, {}, ui,
        [](std::span<const std::uint8_t>) { return trovelight::ChangeOutcome{}; });
    // A value is put in the box, so the picture shows one being typed.
    change.findChild<QLineEdit*>(QStringLiteral("txtValue"))->setText(QStringLiteral("250"));
    trovelight::BytesAroundDialog around(&owner, goldAround());
    if (!save(change, folder + QStringLiteral("change-value-dialog.png")) ||
        !save(around, folder + QStringLiteral("bytes-around-dialog.png"))) {
        return 1;
    }

    // showHelp makes the help window a child of owner; none is found when the file could not be
    // read.
    trovelight::showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    auto* help = owner.findChild<trovelight::HelpWindow*>();
    if (help == nullptr) {
        std::cerr << "trovelight_dialog_screenshots: cannot read " << TROVELIGHT_HELP_FILE << '\n';
        return 1;
    }
    if (!save(*help, folder + QStringLiteral("help-window.png"))) {
        return 1;
    }
    // The same window, moved to another page, gives the second help picture.
    help->findChild<QTextBrowser*>()->setSource(
        trovelight::helpUrl(QStringLiteral("/searching.html")));
    return save(*help, folder + QStringLiteral("help-window-searching.png")) ? 0 : 1;
}
