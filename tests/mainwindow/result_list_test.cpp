// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/result_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/scripted_ui_services.h"

namespace trovelight::testing {
namespace {

// The result list alone, showing three places of a small read.
class ResultListTest : public ::testing::Test {
protected:
    // Current and previous image hold the same five bytes, and the candidates are positions 2, 3
    // and 5, so the list starts with three rows.
    ResultListTest() {
        state.currentImage = Snapshot::fromBytes(std::vector<std::uint8_t>{10, 20, 30, 40, 50});
        state.previousImage = state.currentImage;
        state.candidateOffsets = CandidateSet::fromPositions({2, 3, 5});
        list.showRows(buildResultRows(state));
        list.show();
    }

    // ASSERT_* cannot be used in a function that returns a value, so a missing name is recorded
    // with ADD_FAILURE and null is returned.
    template <typename Widget = QWidget>
    Widget* control(const char* name) const {
        auto* widget = list.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return widget;
    }
    QTreeWidget* rows() const { return list.list(); }
    // The Control modifier adds the row to the selection instead of replacing it, so two calls
    // leave both rows selected.
    void controlClickRow(int row) const {
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rows()->visualItemRect(rows()->topLevelItem(row)).center());
    }
    void openMenu() const {
        // A keyboard-reason context menu event at the viewport's top-left opens the menu without a
        // real right click.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, {}, rows()->mapToGlobal(QPoint()));
        QApplication::sendEvent(rows()->viewport(), &event);
        ASSERT_TRUE(control("mnuList")->isVisible());
    }
    void choose(const char* name) const {
        auto* menu = control<QMenu>("mnuList");
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(control<QAction>(name)).center());
    }

    SearchSession session;
    // A reference into the session, so what the constructor sets is what the list reads.
    SearchState& state = session.state;
    ScriptedUiServices ui;
    // Declared after session and ui because members are built in declaration order; the null third
    // argument builds the list without the window.
    ResultList list{session, ui, nullptr};
};

// Built without the window, the list shows the rows it is given, copies the selected ones in its
// own order, and leaves Undo to whoever runs the search: it only asks.
TEST_F(ResultListTest, WorksWithoutTheWindow) {
    ASSERT_EQ(rows()->topLevelItemCount(), 3);
    // Row 2 is picked before row 0, yet the clipboard must start with row 0: the copy follows the
    // list's order, not the click order.
    controlClickRow(2);
    controlClickRow(0);
    openMenu();
    EXPECT_FALSE(control<QAction>("mnuUndo")->isEnabled());
    choose("mnuCopyRow");
    // A copied row is its three columns joined by tabs and ended by a newline.
    const QString firstRow = rows()->topLevelItem(0)->text(0) + u'\t' +
                             rows()->topLevelItem(0)->text(1) + u'\t' +
                             rows()->topLevelItem(0)->text(2);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(firstRow + u'\n'));

    QSignalSpy undoAsked(&list, &ResultList::undoRequested);
    // An undo point is what enables Undo; the menu is opened again so the action shows it.
    session.undoPoint.emplace();
    openMenu();
    ASSERT_TRUE(control<QAction>("mnuUndo")->isEnabled());
    choose("mnuUndo");
    // Exactly one request: the list signals and leaves the undo itself to the receiver.
    EXPECT_EQ(undoAsked.count(), 1);
}

}  // namespace
}  // namespace trovelight::testing
