// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <utility>

#include "mainwindow/long_work_feedback.h"
#include "mainwindow/main_window.h"
#include "texts/failure_texts.h"
#include "texts/messages.h"

namespace trovelight {

void MainWindow::cmdSearch_Click() {
    txtValue_LostFocus();
    const std::string valueText = txtValue->text().toStdString();
    if (!searchPassRuns(m_state, valueText)) {
        return;
    }
    const ScreenBefore before = screenNow();
    lockSizeAndType();
    std::optional<BusyPointer> busy(std::in_place, m_ui);
    auto read = readWithProgress();
    if (const auto* failure = std::get_if<SavegameFailure>(&read)) {
        failCommand(*failure, before, busy);
        return;
    }
    Snapshot snapshot = std::get<Snapshot>(std::move(read));
    if (snapshot.length() != m_state.savegameLength) {
        inform(messages::kSizeChanged);
    }
    const PassOutcome outcome = [&] {
        LongWorkFeedback feedback(*this, *StatusBar);
        return runSearchPass(
            m_state, std::move(snapshot), valueText, progress(),
            feedback.reportFor(QString::fromUtf8(messages::kStatusComparingValues)));
    }();
    showPanel(2, messages::countText(outcome.count));
    if (outcome.rows) {
        showRows(*outcome.rows);
    }
    busy.reset();
    switch (outcome.verdict) {
        case PassVerdict::OneLeft:
            inform(messages::kAddressMaybeInList);
            break;
        case PassVerdict::SeveralLeft:
            inform(messages::kReadComplete);
            break;
        case PassVerdict::NoneLeft:
            inform(messages::kNoneFound, MessageIcon::Critical);
            if (Reset()) {
                inform(messages::kReadComplete);
            }
            break;
    }
}

void MainWindow::cmdReset_Click() {
    txtValue_LostFocus();
    if (confirm(messages::kConfirmReset, MessageIcon::Question)) {
        Reset();
    }
}

bool MainWindow::Reset() {
    std::optional<BusyPointer> busy(std::in_place, m_ui);
    const ScreenBefore before = screenNow();
    const std::vector<ResultRow> rowsBefore = rowsShown();
    Snapshot currentBefore = std::exchange(m_state.currentImage, Snapshot());
    CandidateSet candidatesBefore = std::exchange(m_state.candidateOffsets, CandidateSet());
    lstAddress->clear();
    enableSearchControls();
    auto read = readWithProgress();
    if (const auto* failure = std::get_if<SavegameFailure>(&read)) {
        m_state.currentImage = std::move(currentBefore);
        m_state.candidateOffsets = std::move(candidatesBefore);
        showRows(rowsBefore);
        failCommand(*failure, before, busy);
        return false;
    }
    startSearch(m_state, std::get<Snapshot>(std::move(read)), progress());
    showPanel(2, messages::countText(m_state.candidateOffsets.count()));
    return true;
}

std::variant<Snapshot, SavegameFailure> MainWindow::readWithProgress() {
    showPanel(3, messages::kStatusReadingFile);
    LongWorkFeedback feedback(*this, *StatusBar);
    return readSavegame(m_state.savegamePath,
                        feedback.reportFor(QString::fromUtf8(messages::kStatusReadingFile)));
}

StatusReport MainWindow::progress() {
    return [this](WorkStep step) { showPanel(3, messages::statusText(step)); };
}

void MainWindow::failCommand(const SavegameFailure& failure, const ScreenBefore& before,
                             std::optional<BusyPointer>& busy) {
    restoreScreen(before);
    busy.reset();
    showFailure(failure);
}

void MainWindow::showFailure(const SavegameFailure& failure) {
    m_ui.showMessage({messages::failureMessage(failure), MessageButtons::Ok, MessageIcon::None});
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
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const ResultRow& row : rows) {
        items.append(new QTreeWidgetItem(QStringList{QString::fromStdString(row.address),
                                                     QString::fromStdString(row.currentValue),
                                                     QString::fromStdString(row.previousValue)}));
    }
    lstAddress->addTopLevelItems(items);
}

std::vector<ResultRow> MainWindow::rowsShown() const {
    std::vector<ResultRow> rows;
    for (int i = 0; i < lstAddress->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstAddress->topLevelItem(i);
        rows.push_back({item->text(0).toStdString(), item->text(1).toStdString(),
                        item->text(2).toStdString()});
    }
    return rows;
}

}  // namespace trovelight
