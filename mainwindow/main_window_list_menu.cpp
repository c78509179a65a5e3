// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

#include "dialogs/bytes_around_dialog.h"
#include "dialogs/change_value_dialog.h"
#include "files/savegame_change.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_search_display.h"
#include "platform/qt/qt_form_layout.h"
#include "search/value_encoding.h"
#include "texts/outcome_texts.h"

namespace trovelight {
namespace {

std::int32_t positionOf(const QTreeWidgetItem& row) {
    return row.data(0, Qt::UserRole).toInt();
}

ResultRow resultRowOf(const QTreeWidgetItem& row) {
    return {row.text(0).toStdString(), row.text(1).toStdString(), row.text(2).toStdString()};
}

// What the window says once a value is written: the file changed and where its old content is.
std::string changedMessage(const ChangedSavegame& changed, const std::string& address,
                           std::span<const std::uint8_t> bytes, const SearchState& state) {
    return "Changed " + address + " from " +
           valueTextAt(Snapshot::fromBytes(changed.oldBytes), 1, state) + " to " +
           valueTextAt(Snapshot::fromBytes(bytes), 1, state) + " in " + state.savegamePath +
           ".\r\nThe original is kept as " + changed.backupPath + ".";
}

}  // namespace

void MainWindow::buildListMenu() {
    mnuList = new QMenu(this);
    mnuList->setObjectName(QStringLiteral("mnuList"));
    // A menu is a window of its own, which takes the system's font unless given the dialogs'.
    mnuList->setFont(dialogFont(false));
    const auto entry = [this](const char* name, const QString& caption, auto handler) {
        QAction* action = mnuList->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    mnuCopyAddress =
        entry("mnuCopyAddress", QStringLiteral("&Copy Address"), [this] { copyRows(false); });
    mnuCopyRow = entry("mnuCopyRow", QStringLiteral("Copy &Row"), [this] { copyRows(true); });
    mnuList->addSeparator();
    mnuChangeValue = entry("mnuChangeValue", QStringLiteral("C&hange Value..."),
                           &MainWindow::mnuChangeValue_Click);
    mnuBytesAround = entry("mnuBytesAround", QStringLiteral("Show &Bytes Around..."),
                           &MainWindow::mnuBytesAround_Click);
    mnuList->addSeparator();
    // The key is the window's, not the entry's: an entry's key works only while its menu is
    // open, and the entry is greyed whenever the menu opens with nothing to undo.
    mnuUndo = entry("mnuUndo",
                    QStringLiteral("&Undo Last Search\t") +
                        QKeySequence(kUndoKey).toString(QKeySequence::NativeText),
                    &MainWindow::mnuUndo_Click);
    connect(new QShortcut(QKeySequence(kUndoKey), this), &QShortcut::activated, this,
            &MainWindow::mnuUndo_Click);
}

void MainWindow::openListMenu(const QPoint& where) {
    const bool rowsSelected = !selectedRows().empty();
    mnuCopyAddress->setEnabled(rowsSelected);
    mnuCopyRow->setEnabled(rowsSelected);
    const bool rowToActOn = menuRow() != nullptr;
    mnuChangeValue->setEnabled(rowToActOn);
    mnuBytesAround->setEnabled(rowToActOn);
    mnuUndo->setEnabled(m_session.undoPoint.has_value());
    mnuList->popup(where);
}

// Below the current row, scrolled into view; with no current row, at the list's top left.
void MainWindow::openListMenuOnCurrentRow() {
    QTreeWidgetItem* current = lstAddress->currentItem();
    QPoint where;
    if (current != nullptr) {
        lstAddress->scrollToItem(current);
        where = lstAddress->visualItemRect(current).bottomLeft();
    }
    openListMenu(lstAddress->viewport()->mapToGlobal(where));
}

std::vector<const QTreeWidgetItem*> MainWindow::selectedRows() const {
    std::vector<const QTreeWidgetItem*> rows;
    for (int i = 0; i < lstAddress->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstAddress->topLevelItem(i);
        if (item->isSelected()) {
            rows.push_back(item);
        }
    }
    return rows;
}

const QTreeWidgetItem* MainWindow::menuRow() const {
    const QTreeWidgetItem* row = lstAddress->currentItem();
    if (row == nullptr || !row->isSelected() || !row->data(0, Qt::UserRole).isValid()) {
        return nullptr;
    }
    return row;
}

// One line per selected row, in the list's order: its address, or its three columns
// separated by tabs, as a spreadsheet takes them.
void MainWindow::copyRows(bool wholeRows) {
    QStringList lines;
    for (const QTreeWidgetItem* row : selectedRows()) {
        lines << (wholeRows ? QStringList{row->text(0), row->text(1), row->text(2)}.join(u'\t')
                            : row->text(0));
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

// The value goes into the savegame at the row's position; the list and the search stay as
// they are, and the next Search reads the change like any other.
void MainWindow::mnuChangeValue_Click() {
    const QTreeWidgetItem* row = menuRow();
    if (row == nullptr) {
        return;
    }
    const ResultRow shown = resultRowOf(*row);
    const std::int32_t position = positionOf(*row);
    ChangeValueDialog dialog(
        this, shown, valueLayoutOf(m_state), m_ui,
        [this, &shown, position](std::span<const std::uint8_t> bytes) -> ChangeOutcome {
            const auto result = changeSavegame(m_state.savegamePath, position, bytes);
            if (const auto* failure = std::get_if<SavegameChangeFailure>(&result)) {
                return {{messages::changeFailureMessage(*failure), MessageButtons::Ok,
                         MessageIcon::Critical},
                        false};
            }
            return {
                {changedMessage(std::get<ChangedSavegame>(result), shown.address, bytes, m_state),
                 MessageButtons::Ok, MessageIcon::Information},
                true};
        });
    dialog.exec();
}

void MainWindow::mnuBytesAround_Click() {
    const QTreeWidgetItem* row = menuRow();
    if (row == nullptr) {
        return;
    }
    const std::int32_t position = positionOf(*row);
    BytesAroundDialog dialog(this, {m_state.currentImage,
                                    m_state.bytesBefore.around(position, m_state.dataSize,
                                                               m_state.currentImage.length()),
                                    position, m_state.dataSize, m_state.showAddressAs});
    dialog.exec();
}

// Undo shows the rows only for 1 to 1000 candidates; with more, the list was empty before the
// pass, and is again.
void MainWindow::mnuUndo_Click() {
    SearchDisplay display(*this);
    if (undoStep(m_session, display) && !rowsAreListed(m_state.candidateOffsets.count())) {
        lstAddress->clear();
    }
}

}  // namespace trovelight
