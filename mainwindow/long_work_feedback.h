// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QObject>
#include <QString>
#include <chrono>

#include "search/narrowing.h"

class QWidget;

namespace trovelight {

class StatusPanels;

// Keeps the window alive while a read or a pass runs on a large file: once the work has taken
// longer than a moment, panel 3 shows its progress text with a percentage and the window
// repaints, while input stays blocked as in any other handler. A request to close the window
// meanwhile is held back and carried out when the work is done, so the work always runs to its
// end first.
class LongWorkFeedback final : public QObject {
public:
    static constexpr std::chrono::milliseconds kQuietFor{250};

    LongWorkFeedback(QWidget& window, StatusPanels& panels,
                     std::chrono::milliseconds quietFor = kQuietFor);
    ~LongWorkFeedback() override;

    // Progress of the step whose panel text is `text`.
    ProgressReport reportFor(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QString& text, std::int64_t done, std::int64_t total);

    QWidget& m_window;
    StatusPanels& m_panels;
    std::chrono::steady_clock::time_point m_quietUntil;
    int m_shownPercent = -1;
    bool m_closeHeldBack = false;
};

}  // namespace trovelight
