// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Shows the real main window in the middle of a search and saves a picture of it, as the X
// server shows it, and one of the result list's menu open on the row of the gold, beside it as
// list-menu.png. Usage: trovelight_screenshot OUTPUT.png (run it under an X server such as
// xvfb-run; scripts/screenshot does).
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <iostream>
#include <random>

#include "mainwindow/main_window.h"
#include "platform/qt/qt_form_layout.h"
#include "platform/qt/qt_screen_metrics.h"
#include "platform/registry.h"
#include "settings/registry_settings.h"
#include "support/scripted_ui_services.h"
#include "support/temporary_folder.h"
#include "support/window_picture.h"

namespace {

using trovelight::MainWindow;

void click(const MainWindow& window, const char* name) {
    QTest::mouseClick(window.findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
}

bool save(const QPixmap& picture, const QString& path) {
    if (picture.isNull()) {
        std::cerr << "trovelight_screenshot: the window was never shown\n";
        return false;
    }
    if (!picture.save(path)) {
        std::cerr << "trovelight_screenshot: cannot write " << path.toStdString() << '\n';
        return false;
    }
    return true;
}

// A right click on the row that shows `address`, as the mouse gives it: the press selects the
// row, then the menu opens where the pointer is. The picture holds the window and the menu.
QPixmap pictureOfTheMenu(MainWindow& window, const QString& address) {
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstAddress"));
    const QList<QTreeWidgetItem*> rows = list->findItems(address, Qt::MatchExactly);
    if (rows.isEmpty()) {
        return {};
    }
    list->scrollToItem(rows.front());
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualItemRect(rows.front()).topLeft() + QPoint(40, 8);
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuList"));
    if (!QTest::qWaitForWindowExposed(menu)) {
        return {};
    }
    QTest::qWait(300);
    const QRect shown = window.frameGeometry().united(menu->geometry());
    return window.screen()->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height());
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    trovelight::loadLayoutFonts();
    if (argc != 2) {
        std::cerr << "usage: trovelight_screenshot OUTPUT.png\n";
        return 1;
    }
    const trovelight::testing::TemporaryFolder folder;
    trovelight::SearchSession session;
    // Settings of a first run, kept away from the user's own.
    trovelight::Registry registry(folder.path() / "registry.reg");
    trovelight::modRegistry settings(registry);
    const trovelight::QtScreenMetrics screen;
    trovelight::testing::ScriptedUiServices ui;
    MainWindow window(session, settings, screen, ui);
    if (!window.Form_Load()) {
        std::cerr << "trovelight_screenshot: the screen is too small\n";
        return 1;
    }
    window.show();

    // A savegame with the gold at 150; the player then earns 25 gold and moves around a little.
    std::mt19937 random(2026);
    std::vector<std::uint8_t> bytes(8192);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random() % 256);
    }
    constexpr std::size_t kGold = 0x0A3C;
    bytes[kGold] = 150;
    ui.pickNext(folder.write("adventure.sav", bytes));
    click(window, "Savegame");
    bytes[kGold] = 175;
    for (int changed = 0; changed < 60; ++changed) {
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random() % 256);
    }
    folder.write("adventure.sav", bytes);
    click(window, "optPreviousValue");
    click(window, "optGreaterThan");
    click(window, "cmdSearch");

    // The list as that search left it, under the settings that made it.
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!save(trovelight::testing::framedPicture(window), output)) {
        return 1;
    }
    const QString menuPicture = QFileInfo(output).dir().filePath(QStringLiteral("list-menu.png"));
    return save(pictureOfTheMenu(window, QStringLiteral("00002621")), menuPicture) ? 0 : 1;
}
