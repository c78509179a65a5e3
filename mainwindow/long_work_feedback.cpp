// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/long_work_feedback.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "mainwindow/status_panels.h"

namespace trovelight {

LongWorkFeedback::LongWorkFeedback(QWidget& window, StatusPanels& panels,
                                   std::chrono::milliseconds quietFor)
    : m_window(window),
      m_panels(panels),
      m_quietUntil(std::chrono::steady_clock::now() + quietFor) {
    QCoreApplication::instance()->installEventFilter(this);
}

LongWorkFeedback::~LongWorkFeedback() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_closeHeldBack) {
        QTimer::singleShot(0, &m_window, &QWidget::close);
    }
}

ProgressReport LongWorkFeedback::reportFor(QString text) {
    m_shownPercent = -1;
    return [this, text = std::move(text)](std::int64_t done, std::int64_t total) {
        show(text, done, total);
    };
}

void LongWorkFeedback::show(const QString& text, std::int64_t done, std::int64_t total) {
    if (total <= 0 || std::chrono::steady_clock::now() < m_quietUntil) {
        return;
    }
    const auto percent = static_cast<int>(done * 100 / total);
    if (percent == m_shownPercent) {
        return;
    }
    m_shownPercent = percent;
    m_panels.setPanelText(3, QStringLiteral("%1 %2%").arg(text).arg(percent));
    // Paint and window-system events only: clicks and keys wait until the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool LongWorkFeedback::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Close) {
        m_closeHeldBack = true;
        event->ignore();  // a close event arrives accepted: unanswered, the window would close
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trovelight
