// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <utility>

#include "session/search_step.h"

#include "mainwindow/long_work_feedback.h"
#include "mainwindow/main_window.h"
#include "texts/messages.h"
#include "texts/outcome_texts.h"

namespace trovelight {

// The window's side of a search step: the savegame read with the status bar's progress and
// the busy pointer, results shown as they come, and what a failed read changed put back.
class MainWindow::SearchDisplay final : public SearchFrontEnd {
public:
    explicit SearchDisplay(MainWindow& window) : m_window(window) {}

    std::variant<Snapshot, SavegameFailure> readSavegame() override {
        return m_window.readWithProgress();
    }
    void showStatus(WorkStep step) override { m_window.showPanel(3, messages::statusText(step)); }
    void showCount(std::int32_t count) override {
        m_window.showPanel(2, messages::countText(count));
    }
    void showRows(const std::vector<ResultRow>& rows) override { m_window.showRows(rows); }
    void tell(SearchNotice notice) override {
        m_window.inform(messages::noticeText(notice), notice == SearchNotice::NoneFound
                                                          ? MessageIcon::Critical
                                                          : MessageIcon::Information);
    }
    void sizeAndTypeLocked() override {
        m_before = m_window.screenNow();
        m_window.lockSizeAndType();
        m_busy.emplace(m_window.m_ui);
    }
    void startingAfresh() override {
        m_busy.emplace(m_window.m_ui);
        m_before = m_window.screenNow();
        m_rowsBefore = m_window.rowsShown();
        m_window.lstAddress->clear();
        m_window.enableSearchControls();
    }
    void workDone() override { m_busy.reset(); }
    void comparing(const std::function<void(const ProgressReport&)>& pass) override {
        LongWorkFeedback feedback(m_window, *m_window.StatusBar);
        pass(feedback.reportFor(QString::fromUtf8(messages::kStatusComparingValues)));
    }

    // Ends a step whose read failed: the list and the screen as they were before the read,
    // the normal pointer, the message.
    void fail(const SavegameFailure& failure) {
        if (m_rowsBefore) {
            m_window.showRows(*m_rowsBefore);
        }
        m_window.failCommand(failure, *m_before, m_busy);
    }

private:
    MainWindow& m_window;
    std::optional<ScreenBefore> m_before;
    std::optional<std::vector<ResultRow>> m_rowsBefore;
    std::optional<BusyPointer> m_busy;
};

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
