// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "support/scripted_ui_services.h"

#include <filesystem>

namespace trovelight::testing {

std::vector<std::string> ScriptedUiServices::shownTexts() const {
    std::vector<std::string> texts;
    for (const Shown& shown : m_shown) {
        texts.push_back(shown.request.text);
    }
    return texts;
}

// Records the request together with whether the busy pointer is up at that moment, then runs
// onMessage before answering. An Ok-only box returns Ok without using a scripted answer, so
// scripted answers are spent only on real questions.
MessageAnswer ScriptedUiServices::showMessage(const MessageRequest& request) {
    m_shown.push_back({request, busy()});
    if (onMessage) {
        onMessage(request);
    }
    if (request.buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    // With the script used up, the box gets the request's own default answer.
    if (m_answers.empty()) {
        return request.defaultAnswer;
    }
    const MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// Every request is recorded, even a cancelled one. An empty script and a cancelNextPick entry both
// cancel the dialog. The picked name is the last path component: "/tmp/a/save.dat" gives
// "save.dat".
std::optional<PickedFile> ScriptedUiServices::openFile(const OpenFileRequest& request) {
    m_fileRequests.push_back(request);
    if (m_picks.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> pick = m_picks.front();
    m_picks.pop_front();
    if (!pick) {
        return std::nullopt;
    }
    return PickedFile{*pick, std::filesystem::path(*pick).filename().string()};
}

// A depth count rather than a flag, so nested busy sections stay busy until each restorePointer
// has run. onBusy runs after the increment, so busy() is already true inside it.
void ScriptedUiServices::showBusyPointer() {
    ++m_busyDepth;
    if (onBusy) {
        onBusy();
    }
}

}  // namespace trovelight::testing
