// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/long_work_feedback.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "mainwindow/status_panels.h"

namespace trovelight {
namespace {

class LongWorkFeedbackTest : public ::testing::Test {
protected:
    LongWorkFeedbackTest() {
        panels = new StatusPanels(&window);
        panels->setPanelText(3, QStringLiteral("Reading file..."));
        window.show();
    }

    QWidget window;
    StatusPanels* panels = nullptr;
};

TEST_F(LongWorkFeedbackTest, ShortWorkChangesNothingOnScreen) {
    LongWorkFeedback feedback(window, *panels);
    const ProgressReport report = feedback.reportFor(QStringLiteral("Reading file..."));
    report(1, 2);
    report(2, 2);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Reading file..."));
}

TEST_F(LongWorkFeedbackTest, LongWorkShowsItsPercentageBesideTheProgressText) {
    LongWorkFeedback feedback(window, *panels, std::chrono::milliseconds(0));
    const ProgressReport reading = feedback.reportFor(QStringLiteral("Reading file..."));
    reading(1, 4);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Reading file... 25%"));
    reading(3, 4);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Reading file... 75%"));
    const ProgressReport comparing = feedback.reportFor(QStringLiteral("Comparing values..."));
    comparing(4, 4);
    EXPECT_EQ(panels->panelText(3), QStringLiteral("Comparing values... 100%"));
}

TEST_F(LongWorkFeedbackTest, AWindowClosedDuringTheWorkClosesWhenItIsDone) {
    {
        LongWorkFeedback feedback(window, *panels, std::chrono::milliseconds(0));
        window.close();
        feedback.reportFor(QStringLiteral("Comparing values..."))(1, 2);
        EXPECT_TRUE(window.isVisible()) << "the work must run to its end first";
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace trovelight
