// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/long_work_feedback.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "mainwindow/status_panels.h"

namespace trovelight {
namespace {

// Counts the requests to close a window, refusing them.
class CloseWatch final : public QObject {
public:
    // Keeps a reference, so the counter must outlive this filter.
    explicit CloseWatch(int& requests) : m_requests(requests) {}

protected:
    // A close is counted, then ignored and consumed, so the window stays open for the next case;
    // every other event goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            ++m_requests;
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int& m_requests;
};

class LongWorkFeedbackTest : public ::testing::Test {
protected:
    // The panels are a child of the window and are deleted with it; panel 3 starts with the plain
    // progress text the reports add to.
    LongWorkFeedbackTest() {
        panels = new StatusPanels(&window);
        panels->setPanelText(3, QStringLiteral("Reading file..."));
        window.show();
    }

    QWidget window;
    StatusPanels* panels = nullptr;
};

TEST_F(LongWorkFeedbackTest, ShortWorkChangesNothingOnScreen) {
    // With the default delay, reports for work that ends at once must leave the panel text
    // untouched.
    LongWorkFeedback feedback(*panels);
    const ProgressReport report = feedback.reportFor(QStringLiteral("Reading file..."));
    report(1, 2);
    report(2, 2);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Reading file..."));
}

TEST_F(LongWorkFeedbackTest, LongWorkShowsItsPercentageBesideTheProgressText) {
    // A zero delay makes every report count as long work, so each one rewrites the panel.
    LongWorkFeedback feedback(*panels, std::chrono::milliseconds(0));
    const ProgressReport reading = feedback.reportFor(QStringLiteral("Reading file..."));
    // 1 of 4 is 25%, shown after the text given to reportFor with one space between.
    reading(1, 4);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Reading file... 25%"));
    reading(3, 4);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Reading file... 75%"));
    // A second report from the same feedback replaces the text, so the percentage now follows the
    // new step's text.
    const ProgressReport comparing = feedback.reportFor(QStringLiteral("Comparing values..."));
    comparing(4, 4);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Comparing values... 100%"));
}

// Clicks and keys that waited for the work to end go before a message comes up, as the message
// would drop them, while a request to close, which on X11 waits with them, still arrives.
TEST_F(LongWorkFeedbackTest, HeldBackInputIsDroppedAndACloseRequestArrives) {
    // Each case gives the way the posted events are handled and the clicks that must get through.
    struct Case {
        const char* name;
        std::function<void()> handle;
        int clicks;
    };
    // Letting the event loop run turns the mouse press and release and the space key press and
    // release into two clicks; handleHeldBackEvents must drop both pairs.
    const std::vector<Case> cases{
        {"the event loop runs them", [] { QCoreApplication::processEvents(); }, 2},
        {"handled before a message", handleHeldBackEvents, 0},
    };
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.name);
        // A new button per case, so clicks from one case cannot reach the next.
        QPushButton button(QStringLiteral("Search"), &window);
        button.show();
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
        int closeRequests = 0;
        CloseWatch closeWatch(closeRequests);
        window.installEventFilter(&closeWatch);
        // (2, 2) lies inside the button, so the press and release together make one click.
        const QPointF inside(2, 2);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                &button, new QMouseEvent(type, inside, button.mapToGlobal(inside), Qt::LeftButton,
                                         Qt::LeftButton, Qt::NoModifier));
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QCoreApplication::postEvent(
                &button, new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        }
        // The close is posted after the input, so it waits in the same queue and must still reach
        // the window after the input is dropped.
        QCoreApplication::postEvent(&window, new QCloseEvent);
        tested.handle();
        EXPECT_EQ(clicks, tested.clicks);
        EXPECT_EQ(closeRequests, 1);
    }
}

}  // namespace
}  // namespace trovelight
