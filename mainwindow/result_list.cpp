// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/result_list.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <utility>

#include "dialogs/bytes_around_dialog.h"
#include "dialogs/change_value_dialog.h"
#include "files/savegame_change.h"
#include "platform/qt/qt_form_layout.h"
#include "search/search_pass.h"
#include "search/value_encoding.h"
#include "texts/outcome_texts.h"

namespace trovelight {
namespace {

std::int32_t positionOf(const QTreeWidgetItem& row) {
    return row.data(0, Qt::UserRole).toInt();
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

ResultList::ResultList(SearchSession& session, UiServices& ui, QWidget* parent)
    : QGroupBox(QStringLiteral("Addresses:"), parent),
      m_session(session),
      m_state(session.state),
      m_ui(ui) {
    place(this, "frmAddresses", twipsRect(90, 900, 5145, 3165));
    setFont(arialBold());
    buildList();
    buildListMenu();
    lstAddress->installEventFilter(this);
    lstAddress->viewport()->installEventFilter(this);
}

void ResultList::buildList() {
    lstAddress = place(new QTreeWidget(this), "lstAddress", twipsRect(90, 270, 4965, 2805));
    lstAddress->setFont(arialBold());
    lstAddress->setColumnCount(3);
    lstAddress->setHeaderLabels({QStringLiteral("Address:"), QStringLiteral("Current Value:"),
                                 QStringLiteral("Previous Value:")});
    lstAddress->setColumnWidth(0, pixels(1650));
    lstAddress->setColumnWidth(1, pixels(1600));
    lstAddress->setColumnWidth(2, pixels(1600));
    lstAddress->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lstAddress->header()->setSectionsMovable(false);
    lstAddress->header()->setStretchLastSection(false);
    lstAddress->setRootIsDecorated(false);
    lstAddress->setUniformRowHeights(true);
    lstAddress->setAllColumnsShowFocus(true);
    // Several rows can be selected for the menu's Copy.
    lstAddress->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool ResultList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstAddress && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            key->keyCombination() == QKeyCombination(Qt::SHIFT, Qt::Key_F10)) {
            openListMenuOnCurrentRow();
            return true;
        }
    }
    if (watched == lstAddress->viewport() && event->type() == QEvent::ContextMenu) {
        openListMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == lstAddress->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lstAddress_Click();
    }
    return QGroupBox::eventFilter(watched, event);
}

void ResultList::lstAddress_Click() {
    emit listClicked();
}

void ResultList::showRows(const std::vector<ResultRow>& rows) {
    lstAddress->clear();
    // A step shows one row per candidate, in candidate order; each row keeps its position for
    // the list's menu, since its address text may be in a form the options no longer choose.
    const std::vector<std::int32_t> positions = m_state.candidateOffsets.positions();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(QStringList{
            QString::fromStdString(rows[i].address), QString::fromStdString(rows[i].currentValue),
            QString::fromStdString(rows[i].previousValue)});
        if (i < positions.size()) {
            item->setData(0, Qt::UserRole, positions[i]);
        }
        items.append(item);
    }
    lstAddress->addTopLevelItems(items);
}

ResultList::TakenRows ResultList::takeRows() {
    TakenRows rows;
    for (QTreeWidgetItem* item : lstAddress->invisibleRootItem()->takeChildren()) {
        rows.emplace_back(item);
    }
    return rows;
}

void ResultList::putRowsBack(TakenRows rows) {
    lstAddress->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (std::unique_ptr<QTreeWidgetItem>& row : rows) {
        items.append(row.release());
    }
    lstAddress->addTopLevelItems(items);
}

void ResultList::keepRowsForUndo() {
    m_rowsBeforePass.clear();
    for (int i = 0; i < lstAddress->topLevelItemCount(); ++i) {
        m_rowsBeforePass.emplace_back(lstAddress->topLevelItem(i)->clone());
    }
}

void ResultList::showRowsBeforeUndonePass() {
    putRowsBack(std::move(m_rowsBeforePass));
    m_rowsBeforePass.clear();
}

void ResultList::buildListMenu() {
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
                           &ResultList::mnuChangeValue_Click);
    mnuBytesAround = entry("mnuBytesAround", QStringLiteral("Show &Bytes Around..."),
                           &ResultList::mnuBytesAround_Click);
    mnuList->addSeparator();
    // The key is the window's, not the entry's: an entry's key works only while its menu is
    // open, and the entry is greyed whenever the menu opens with nothing to undo.
    mnuUndo = entry("mnuUndo",
                    QStringLiteral("&Undo Last Search\t") +
                        QKeySequence(kUndoKey).toString(QKeySequence::NativeText),
                    &ResultList::mnuUndo_Click);
    // A shortcut of a widget inside the window answers wherever the focus is in the window.
    connect(new QShortcut(QKeySequence(kUndoKey), this), &QShortcut::activated, this,
            &ResultList::mnuUndo_Click);
}

void ResultList::openListMenu(const QPoint& where) {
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
void ResultList::openListMenuOnCurrentRow() {
    QTreeWidgetItem* current = lstAddress->currentItem();
    QPoint where;
    if (current != nullptr) {
        lstAddress->scrollToItem(current);
        where = lstAddress->visualItemRect(current).bottomLeft();
    }
    openListMenu(lstAddress->viewport()->mapToGlobal(where));
}

std::vector<const QTreeWidgetItem*> ResultList::selectedRows() const {
    std::vector<const QTreeWidgetItem*> rows;
    for (int i = 0; i < lstAddress->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstAddress->topLevelItem(i);
        if (item->isSelected()) {
            rows.push_back(item);
        }
    }
    return rows;
}

const QTreeWidgetItem* ResultList::menuRow() const {
    const std::vector<const QTreeWidgetItem*> rows = selectedRows();
    if (rows.size() != 1 || !rows.front()->data(0, Qt::UserRole).isValid()) {
        return nullptr;
    }
    return rows.front();
}

// One line per selected row, in the list's order: its address, or its three columns
// separated by tabs, as a spreadsheet takes them.
void ResultList::copyRows(bool wholeRows) {
    QStringList lines;
    for (const QTreeWidgetItem* row : selectedRows()) {
        lines << (wholeRows ? QStringList{row->text(0), row->text(1), row->text(2)}.join(u'\t')
                            : row->text(0));
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

// The value goes into the savegame at the row's position, and into the last read there, so
// that the next Search compares with the value written; the list and the candidates stay as
// they are, and Undo does not take the change back.
void ResultList::mnuChangeValue_Click() {
    const QTreeWidgetItem* row = menuRow();
    if (row == nullptr) {
        return;
    }
    const std::int32_t position = positionOf(*row);
    const ChangedPlace changed{
        row->text(0).toStdString(),
        readValueBits(m_state.currentImage, position, m_state.dataSize, m_state.byteOrder)};
    ChangeValueDialog dialog(
        window(), changed, valueLayoutOf(m_state), m_ui,
        [this, &changed, position](std::span<const std::uint8_t> bytes) -> ChangeOutcome {
            const auto result = changeSavegame(m_state.savegamePath, position, bytes);
            if (const auto* failure = std::get_if<SavegameChangeFailure>(&result)) {
                return {{messages::changeFailureMessage(*failure), MessageButtons::Ok,
                         MessageIcon::Critical},
                        false};
            }
            keepWrittenBytes(m_state, position, bytes);
            return {
                {changedMessage(std::get<ChangedSavegame>(result), changed.address, bytes, m_state),
                 MessageButtons::Ok, MessageIcon::Information},
                true};
        });
    dialog.exec();
}

void ResultList::mnuBytesAround_Click() {
    const QTreeWidgetItem* row = menuRow();
    if (row == nullptr) {
        return;
    }
    const std::int32_t position = positionOf(*row);
    BytesAroundDialog dialog(window(), {m_state.currentImage,
                                        m_state.bytesBefore.around(position, m_state.dataSize,
                                                                   m_state.currentImage.length()),
                                        position, m_state.dataSize, m_state.showAddressAs});
    dialog.exec();
}

void ResultList::mnuUndo_Click() {
    emit undoRequested();
}

}  // namespace trovelight
