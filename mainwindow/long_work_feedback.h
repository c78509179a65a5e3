// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QString>
#include <chrono>

#include "search/narrowing.h"

namespace trovelight {

class StatusPanels;

// Keeps the window alive while a read or a pass runs on a large file: once the work has taken
// longer than a moment, panel 3 shows its progress text with a percentage and the window
// repaints, while input stays held back as in any other handler.
class LongWorkFeedback final {
public:
    static constexpr std::chrono::milliseconds kQuietFor{250};

    explicit LongWorkFeedback(StatusPanels& panels, std::chrono::milliseconds quietFor = kQuietFor);

    // Progress of the step whose panel text is `text`.
    ProgressReport reportFor(QString text);

private:
    void show(const QString& text, std::int64_t done, std::int64_t total);

    StatusPanels& m_panels;
    std::chrono::steady_clock::time_point m_quietUntil;
    int m_shownPercent = -1;
};

// Handles what the window system sent while work held the input back, before a message box
// blocks the window: a request to close it arrives (on X11 the window manager's request waits
// with the input, and under the box it would be refused), while the clicks and keys are
// dropped, as the box would drop them.
void handleHeldBackEvents();

}  // namespace trovelight
