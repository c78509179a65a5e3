// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/search_options.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QTest>

#include "support/scripted_ui_services.h"

namespace trovelight::testing {
namespace {

// The search options alone, on a bare window of the main window's size.
class SearchOptionsTest : public ::testing::Test {
protected:
    SearchOptionsTest() {
        host.resize(356, 491);
        host.show();
    }

    template <typename Widget = QWidget>
    Widget* control(const char* name) const {
        auto* widget = options->findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return widget;
    }
    void enableAll() const {
        for (OptionButton* button : options->buttons()) {
            button->setEnabled(true);
        }
    }

    SearchState state;
    ScriptedUiServices ui;
    QWidget host;
    SearchOptions* options = new SearchOptions(state, ui, &host);
};

// Grouped in a widget of their own, the frames still stand where the design puts them on the
// window, and the widget covers them and nothing more, so the controls beside them stay free.
TEST_F(SearchOptionsTest, FramesStandAtTheirPlacesOnTheWindow) {
    struct Case {
        const char* name;
        QRect onWindow;
    };
    const Case cases[] = {
        {"frmDataSize", {6, 276, 73, 139}},    {"frmComparisonType", {84, 276, 145, 139}},
        {"frmCompareTo", {234, 276, 115, 67}}, {"frmDataType", {234, 348, 115, 67}},
        {"frmValue", {6, 420, 193, 43}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        const QWidget* frame = control(expected.name);
        EXPECT_EQ(QRect(frame->mapTo(&host, QPoint(0, 0)), frame->size()), expected.onWindow);
    }
    EXPECT_EQ(options->geometry(), QRect(6, 276, 343, 187));
}

// A click stores the button's code; Previous value hides the box behind its shape, Entered value
// brings it back; each choice checks the typed value again, with a beep when it changes it.
TEST_F(SearchOptionsTest, ClicksStoreTheirCodesAndCheckTheValue) {
    enableAll();
    options->valueBox()->setEnabled(true);
    options->valueBox()->setText(QStringLiteral("300"));

    QTest::mouseClick(control("opt2Bytes"), Qt::LeftButton);
    EXPECT_EQ(state.dataSize, DataSize::kTwoBytes);
    EXPECT_EQ(options->value(), "300");
    EXPECT_EQ(ui.beeps(), 0);

    QTest::mouseClick(control("opt1Byte"), Qt::LeftButton);
    EXPECT_EQ(state.dataSize, DataSize::kOneByte);
    EXPECT_EQ(options->value(), "255");
    EXPECT_EQ(ui.beeps(), 1);

    QTest::mouseClick(control("optPreviousValue"), Qt::LeftButton);
    EXPECT_EQ(state.compareTo, CompareTo::kPreviousValue);
    EXPECT_FALSE(options->valueBox()->isVisible());
    EXPECT_TRUE(control("shpValue")->isVisible());

    QTest::mouseClick(control("optEnteredValue"), Qt::LeftButton);
    EXPECT_EQ(state.compareTo, CompareTo::kEnteredValue);
    EXPECT_TRUE(options->valueBox()->isVisible());
    EXPECT_FALSE(control("shpValue")->isVisible());
}

// Locked, only the chosen size and signedness stay open; the comparison buttons never lock.
TEST_F(SearchOptionsTest, LockLeavesOnlyTheChosenSizeAndSignedness) {
    enableAll();
    QTest::mouseClick(control("opt3Bytes"), Qt::LeftButton);
    QTest::mouseClick(control("optSigned"), Qt::LeftButton);
    options->lockSizeAndType(true);
    std::vector<std::string> enabled;
    for (const OptionButton* button : options->buttons()) {
        if (button->isEnabled()) {
            enabled.push_back(button->objectName().toStdString());
        }
    }
    EXPECT_EQ(enabled, (std::vector<std::string>{"opt3Bytes", "optLessThan", "optGreaterThan",
                                                 "optLessOrEqual", "optGreaterOrEqual", "optEqual",
                                                 "optNotEqual", "optPreviousValue",
                                                 "optEnteredValue", "optSigned"}));
    options->lockSizeAndType(false);
    for (const OptionButton* button : options->buttons()) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
}

}  // namespace
}  // namespace trovelight::testing
