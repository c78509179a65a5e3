// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>

#include "app/search_state.h"
#include "mainwindow/main_window.h"
#include "platform/qt_ui_services.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovelight"));
    trovelight::SearchState state;
    trovelight::QtUiServices ui;
    trovelight::MainWindow frmMain(state, ui);
    ui.setOwner(&frmMain);
    frmMain.show();
    return QApplication::exec();
}
