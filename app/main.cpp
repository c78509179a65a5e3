// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>

#include <cstdio>
#include <string_view>

#include "mainwindow/main_window.h"
#include "platform/qt/qt_end_signals.h"
#include "platform/qt/qt_form_layout.h"
#include "platform/qt/qt_screen_metrics.h"
#include "platform/qt/qt_ui_services.h"
#include "platform/registry.h"
#include "session/search_session.h"
#include "settings/registry_settings.h"

int main(int argc, char* argv[]) {
    // Answered before Qt looks for a display, so that it works from any terminal.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("trovelight " TROVELIGHT_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovelight"));
    // Caught from before the load step, so that no signal ends the program without the close step.
    const trovelight::QtEndSignals endSignals;
    trovelight::loadLayoutFonts();
    trovelight::SearchSession session;
    trovelight::Registry registry(trovelight::defaultRegistryHivePath());
    trovelight::modRegistry settings(registry);
    const trovelight::QtScreenMetrics screen;
    trovelight::QtUiServices ui;
    trovelight::MainWindow frmMain(session, settings, screen, ui);
    ui.setOwner(&frmMain);
    // Hidden dialogs and an open help window do not keep the program running.
    QObject::connect(&frmMain, &trovelight::MainWindow::programEnds, &application,
                     [] { QApplication::exit(0); });
    QObject::connect(&endSignals, &trovelight::QtEndSignals::endRequested, &frmMain,
                     &trovelight::MainWindow::endProgram);
    // The session manager asks for the settings before it ends the session; the end itself
    // closes the window.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &frmMain,
                     &trovelight::MainWindow::storeSettings);
    if (!frmMain.Form_Load()) {
        endSignals.endByCaughtSignal();
        return 0;
    }
    frmMain.show();
    const int status = QApplication::exec();
    endSignals.endByCaughtSignal();
    return status;
}
