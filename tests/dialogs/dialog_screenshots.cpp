// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Shows the Options and About dialogs and the help window as the X server shows them, framed by
// the window manager, and saves a picture of each. Usage: trovelight_dialog_screenshots
// OUTPUT-FOLDER (run it under an X server such as xvfb-run; docs/screenshots.md says how).
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <iostream>

#include "dialogs/about_dialog.h"
#include "dialogs/help_window.h"
#include "dialogs/options_dialog.h"
#include "platform/qt_form_layout.h"
#include "platform/registry.h"
#include "support/scripted_ui_services.h"
#include "support/temporary_folder.h"
#include "support/window_picture.h"

namespace {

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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    trovelight::loadLayoutFonts();
    if (argc != 2) {
        std::cerr << "usage: trovelight_dialog_screenshots OUTPUT-FOLDER\n";
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/");
    const trovelight::testing::TemporaryFolder hive;
    trovelight::Registry registry(hive.path() / "registry.reg");
    trovelight::modRegistry settings(registry);
    trovelight::SearchState state;
    trovelight::testing::ScriptedUiServices ui;
    const QSize screen = QApplication::primaryScreen()->size();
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

    trovelight::showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    auto* help = owner.findChild<trovelight::HelpWindow*>();
    if (help == nullptr) {
        std::cerr << "trovelight_dialog_screenshots: cannot read " << TROVELIGHT_HELP_FILE << '\n';
        return 1;
    }
    if (!save(*help, folder + QStringLiteral("help-window.png"))) {
        return 1;
    }
    help->findChild<QTextBrowser*>()->setSource(
        trovelight::helpUrl(QStringLiteral("/searching.html")));
    return save(*help, folder + QStringLiteral("help-window-searching.png")) ? 0 : 1;
}
