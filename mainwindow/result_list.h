// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QGroupBox>
#include <QMenu>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "platform/qt/ui_services.h"
#include "search/result_rows.h"
#include "session/search_session.h"

namespace trovelight {

// The frame Addresses of the main window: the result list and its menu (Copy Address, Copy
// Row, Change Value, Show Bytes Around, Undo Last Search). The list shows the rows a search
// step gives it; each row keeps its position in the savegame for the menu. Undo is asked of
// the window, which runs the step.
class ResultList final : public QGroupBox {
    Q_OBJECT

public:
    // Undo Last Search, wherever the focus is in the window.
    static constexpr QKeyCombination kUndoKey{Qt::CTRL, Qt::Key_Z};

    ResultList(SearchSession& session, UiServices& ui, QWidget* parent);

    QTreeWidget* list() const { return lstAddress; }
    // One row per candidate, in candidate order.
    void showRows(const std::vector<ResultRow>& rows);
    // The rows of the list, taken out of it, and put back as they were.
    using TakenRows = std::vector<std::unique_ptr<QTreeWidgetItem>>;
    TakenRows takeRows();
    void putRowsBack(TakenRows rows);
    // Keeps a copy of the rows as a pass is about to replace them, for an Undo of that pass.
    void keepRowsForUndo();
    // After Undo: the rows the list had before the pass, with the values they showed then.
    void showRowsBeforeUndonePass();

signals:
    // The list was clicked with the left mouse button.
    void listClicked();
    // Undo Last Search was chosen in the menu or pressed as its key.
    void undoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void buildListMenu();
    // Opens the menu at a point of the screen, each entry greyed when it has nothing to act on.
    void openListMenu(const QPoint& where);
    // From the keyboard, the menu opens on the current row.
    void openListMenuOnCurrentRow();
    std::vector<const QTreeWidgetItem*> selectedRows() const;
    // The row that Change Value and Show Bytes Around act on: the one selected row; none when
    // several are selected, rather than acting on one of them unseen.
    const QTreeWidgetItem* menuRow() const;

    void lstAddress_Click();
    void copyRows(bool wholeRows);
    void mnuChangeValue_Click();
    void mnuBytesAround_Click();
    void mnuUndo_Click();

    SearchSession& m_session;
    SearchState& m_state;
    UiServices& m_ui;

    QTreeWidget* lstAddress = nullptr;
    QMenu* mnuList = nullptr;
    QAction* mnuCopyAddress = nullptr;
    QAction* mnuCopyRow = nullptr;
    QAction* mnuChangeValue = nullptr;
    QAction* mnuBytesAround = nullptr;
    QAction* mnuUndo = nullptr;
    TakenRows m_rowsBeforePass;
};

}  // namespace trovelight
