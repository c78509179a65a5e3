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
    searchOptions->txtValue_LostFocus();
    m_session.valueText = searchOptions->value().toStdString();
    SearchDisplay display(*this);
    if (const auto failure = searchStep(m_session, display)) {
        display.fail(*failure);
    }
}

void MainWindow::cmdReset_Click() {
    searchOptions->txtValue_LostFocus();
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

}  // namespace trovelight
