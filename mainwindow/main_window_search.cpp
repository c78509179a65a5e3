// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <utility>

#include "mainwindow/long_work_feedback.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_search_display.h"
#include "texts/messages.h"
#include "texts/outcome_texts.h"

namespace trovelight {

void MainWindow::cmdSearch_Click() {
    txtValue_LostFocus();
    m_session.valueText = txtValue->text().toStdString();
    SearchDisplay display(*this);
    if (const auto failure = searchStep(m_session, display)) {
        display.fail(*failure);
    }
}

void MainWindow::cmdReset_Click() {
    txtValue_LostFocus();
    if (confirm(messages::kConfirmReset, MessageIcon::Question)) {
        Reset();
    }
}

void MainWindow::Reset() {
    SearchDisplay display(*this);
    if (const auto failure = resetStep(m_session, display)) {
        display.fail(*failure);
    }
}

std::variant<Snapshot, SavegameFailure> MainWindow::readWithProgress() {
    LongWorkFeedback feedback(*StatusBar);
    return readSavegame(m_state.savegamePath,
                        feedback.reportFor(QString::fromUtf8(messages::kStatusReadingFile)));
}

void MainWindow::failCommand(const SavegameFailure& failure, const ScreenBefore& before,
                             std::optional<BusyPointer>& busy) {
    restoreScreen(before);
    busy.reset();
    showFailure(failure);
}

// A file the system could not read is told as an error number with no icon; a file the program
// refuses (empty, or too large) is a refusal, with the critical icon as every other refusal.
void MainWindow::showFailure(const SavegameFailure& failure) {
    m_ui.showMessage({messages::failureMessage(failure), MessageButtons::Ok,
                      failure.kind == SavegameFailure::Kind::FileSystem ? MessageIcon::None
                                                                        : MessageIcon::Critical});
}

void MainWindow::inform(std::string_view text, MessageIcon icon) {
    m_ui.showMessage({std::string(text), MessageButtons::Ok, icon});
}

bool MainWindow::confirm(std::string_view text, MessageIcon icon) {
    return m_ui.showMessage({std::string(text), MessageButtons::YesNo, icon, MessageAnswer::Yes}) ==
           MessageAnswer::Yes;
}

void MainWindow::showPanel(int panel, std::string_view text) {
    StatusBar->setPanelText(panel,
                            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void MainWindow::showRows(const std::vector<ResultRow>& rows) {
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

MainWindow::TakenRows MainWindow::takeRows() {
    TakenRows rows;
    for (QTreeWidgetItem* item : lstAddress->invisibleRootItem()->takeChildren()) {
        rows.emplace_back(item);
    }
    return rows;
}

void MainWindow::putRowsBack(TakenRows rows) {
    lstAddress->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (std::unique_ptr<QTreeWidgetItem>& row : rows) {
        items.append(row.release());
    }
    lstAddress->addTopLevelItems(items);
}

}  // namespace trovelight
