// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/long_work_feedback.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

#include "mainwindow/status_panels.h"

namespace trovelight {
namespace {

class InputDropper final : public QObject {
protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        return event->isInputEvent() || event->type() == QEvent::Shortcut;
    }
};

}  // namespace

LongWorkFeedback::LongWorkFeedback(StatusPanels& panels, std::chrono::milliseconds quietFor)
    : m_panels(panels), m_quietUntil(std::chrono::steady_clock::now() + quietFor) {}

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

void handleHeldBackEvents() {
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    // The X11 connection hands over the input it held back only once it is woken.
    QCoreApplication::eventDispatcher()->wakeUp();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&dropper);
}

}  // namespace trovelight
