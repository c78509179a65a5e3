// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>

#include "mainwindow/main_window.h"
#include "platform/qt_form_layout.h"
#include "platform/qt_screen_metrics.h"
#include "platform/qt_ui_services.h"
#include "platform/registry.h"
#include "session/search_session.h"
#include "settings/registry_settings.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovelight"));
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
    if (!frmMain.Form_Load()) {
        return 0;
    }
    frmMain.show();
    return QApplication::exec();
}
