// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/main_window_fixture.h"

#include <QAbstractButton>
#include <QTest>
#include <QTreeWidget>

#include "mainwindow/status_panels.h"

namespace trovelight::testing {

bool MainWindowTest::startWindow() {
    // The old window is destroyed before the new one is built on the same session, settings,
    // screen and ui.
    m_window.reset();
    m_window = std::make_unique<MainWindow>(session, settings, screen, ui);
    // A window whose load fails is not shown, and the caller gets false.
    if (!m_window->Form_Load()) {
        return false;
    }
    m_window->show();
    return true;
}

QString MainWindowTest::panel(int number) const {
    // Reads the text of the numbered panel from the status bar named StatusBar.
    return control<StatusPanels>("StatusBar")->panelText(number);
}

std::vector<std::array<QString, 3>> MainWindowTest::listedRows() const {
    const auto* list = control<QTreeWidget>("lstAddress");
    std::vector<std::array<QString, 3>> rows;
    // Takes the three column texts of each top-level item, in list order.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->text(0), item->text(1), item->text(2)});
    }
    return rows;
}

void MainWindowTest::pickSavegame(const std::string& path) {
    // Queues the path for the next file choice, then clicks Savegame so the window picks it.
    ui.pickNext(path);
    click("Savegame");
}

void MainWindowTest::click(const char* name) const {
    // QTest::mouseClick clicks the middle of the control when no position is given.
    QTest::mouseClick(control(name), Qt::LeftButton);
}

std::vector<std::uint8_t> countingBytes(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Each byte is its offset cut to eight bits, so offsets from 256 on repeat the values from
        // 0.
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

}  // namespace trovelight::testing
