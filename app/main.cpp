// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>

#include "app/search_state.h"
#include "mainwindow/main_window.h"
#include "platform/qt_screen_metrics.h"
#include "platform/qt_ui_services.h"
#include "platform/registry.h"
#include "settings/registry_settings.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovelight"));
    trovelight::SearchState state;
    trovelight::Registry registry(trovelight::defaultRegistryHivePath());
    trovelight::modRegistry settings(registry);
    const trovelight::QtScreenMetrics screen;
    trovelight::QtUiServices ui;
    trovelight::MainWindow frmMain(state, settings, screen, ui);
    ui.setOwner(&frmMain);
    if (!frmMain.Form_Load()) {
        return 0;
    }
    frmMain.show();
    return QApplication::exec();
}
