// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "mainwindow/long_work_feedback.h"
#include "mainwindow/main_window.h"
#include "session/search_step.h"
#include "texts/messages.h"
#include "texts/outcome_texts.h"

namespace trovelight {

// The window's side of a search step: the savegame read with the status bar's progress and
// the busy pointer, results shown as they come, and what a failed read changed put back. A
// request to close the window while it lives is carried out once the step and its messages
// are done.
class MainWindow::SearchDisplay final : public SearchFrontEnd {
public:
    // `commandBefore` is the screen to put back when the step's first read fails, for a command
    // that changed the screen before the step began.
    explicit SearchDisplay(MainWindow& window,
                           std::optional<ScreenBefore> commandBefore = std::nullopt)
        : m_window(window), m_commandBefore(std::move(commandBefore)) {
        m_window.m_stepRunning = true;
    }
    SearchDisplay(const SearchDisplay&) = delete;
    SearchDisplay& operator=(const SearchDisplay&) = delete;
    ~SearchDisplay() override {
        m_window.m_stepRunning = false;
        if (std::exchange(m_window.m_closeHeldBack, false)) {
            m_window.close();
        }
    }

    std::variant<Snapshot, SavegameFailure> readSavegame() override {
        return m_window.readWithProgress();
    }
    void showStatus(WorkStep step) override { m_window.showPanel(3, messages::statusText(step)); }
    void showCount(std::int32_t count) override {
        m_window.showPanel(2, messages::countText(count));
    }
    void showRows(const std::vector<ResultRow>& rows) override {
        m_window.frmAddresses->showRows(rows);
    }
    void tell(SearchNotice notice) override {
        handleHeldBackEvents();
        m_window.inform(messages::noticeText(notice), notice == SearchNotice::NoneFound
                                                          ? MessageIcon::Critical
                                                          : MessageIcon::Information);
    }
    void sizeAndTypeLocked() override {
        captureScreen();
        m_window.searchOptions->lockSizeAndType(true);
        m_busy.emplace(m_window.m_ui);
    }
    void startingAfresh() override {
        m_busy.emplace(m_window.m_ui);
        captureScreen();
        m_rowsBefore = m_window.frmAddresses->takeRows();
        m_window.enableSearchControls();
        m_window.repaint();
    }
    void sizeAndTypeLockRestored(bool locked) override {
        m_window.searchOptions->lockSizeAndType(locked);
    }
    void workDone() override { m_busy.reset(); }
    void comparing(const std::function<void(const ProgressReport&)>& pass) override {
        m_window.frmAddresses->keepRowsForUndo();
        LongWorkFeedback feedback(*m_window.StatusBar);
        pass(feedback.reportFor(QString::fromUtf8(messages::kStatusComparingValues)));
    }

    // Ends a step whose read failed: the list and the screen as they were before the read,
    // the normal pointer, the message.
    void fail(const SavegameFailure& failure) {
        if (m_rowsBefore) {
            m_window.frmAddresses->putRowsBack(std::move(*m_rowsBefore));
        }
        handleHeldBackEvents();
        m_window.failCommand(failure, *m_before, m_busy);
    }

private:
    // The screen to put back if the read that follows fails.
    void captureScreen() {
        m_before = std::exchange(m_commandBefore, std::nullopt);
        if (!m_before) {
            m_before = m_window.screenNow();
        }
    }

    MainWindow& m_window;
    std::optional<ScreenBefore> m_commandBefore;
    std::optional<ScreenBefore> m_before;
    std::optional<ResultList::TakenRows> m_rowsBefore;
    std::optional<BusyPointer> m_busy;
};

}  // namespace trovelight
