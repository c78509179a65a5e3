// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/ui_services.h"

namespace trovelight::testing {

// Answers the window's questions by script and records what the window showed. A question
// without a scripted answer gets its default answer; a file dialog without a scripted pick is
// cancelled.
class ScriptedUiServices final : public UiServices {
public:
    struct Shown {
        MessageRequest request;
        // Whether the busy pointer was up while the box was shown.
        bool busy;
    };

    void answerNext(MessageAnswer answer) { m_answers.push_back(answer); }
    void pickNext(const std::string& path) { m_picks.emplace_back(path); }
    void cancelNextPick() { m_picks.emplace_back(std::nullopt); }

    // Runs as a box is shown, before it is answered: lets a test change files mid-command.
    std::function<void(const MessageRequest&)> onMessage;
    // Runs as the busy pointer goes up, just before a command reads the savegame.
    std::function<void()> onBusy;

    const std::vector<Shown>& shown() const { return m_shown; }
    std::vector<std::string> shownTexts() const;
    void forgetShown() { m_shown.clear(); }
    const std::vector<OpenFileRequest>& fileRequests() const { return m_fileRequests; }
    int beeps() const { return m_beeps; }
    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
    bool busy() const { return m_busyDepth > 0; }
    int unansweredQuestions() const { return static_cast<int>(m_answers.size()); }

    MessageAnswer showMessage(const MessageRequest& request) override;
    std::optional<PickedFile> openFile(const OpenFileRequest& request) override;
    void beep() override { ++m_beeps; }
    void openUrl(const std::string& address) override { m_openedUrls.push_back(address); }

protected:
    void showBusyPointer() override;
    void restorePointer() override { --m_busyDepth; }

private:
    std::deque<MessageAnswer> m_answers;
    std::deque<std::optional<std::string>> m_picks;
    std::vector<Shown> m_shown;
    std::vector<OpenFileRequest> m_fileRequests;
    std::vector<std::string> m_openedUrls;
    int m_beeps = 0;
    int m_busyDepth = 0;
};

}  // namespace trovelight::testing
