// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QAbstractButton>

#include "mainwindow/main_window_fixture.h"
#include "support/keyboard.h"

namespace trovelight::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The four search settings, as stored before the program starts.
struct Selection {
    std::int16_t dataSize;
    std::int16_t comparisonType;
    std::int16_t compareTo;
    std::int16_t dataType;
};

// The window used from the keyboard: started over stored settings, with a savegame read so that
// every control takes the focus, and active so that keys reach it.
class MainWindowKeyboardTest : public MainWindowTest {
protected:
    void startWith(const Selection& selection) {
        store(SettingName::kDataSize, selection.dataSize);
        store(SettingName::kComparisonType, selection.comparisonType);
        store(SettingName::kCompareTo, selection.compareTo);
        store(SettingName::kDataType, selection.dataType);
        state = SearchState();
        openWindow();
        pickSavegame(writeSavegame(countingBytes(16)));
        activate(window());
    }
};

// Tab and Shift+Tab stop once in each frame of option buttons, on its selected button, whichever
// side they come from; the hidden value box is passed over.
TEST_F(MainWindowKeyboardTest, TabAndShiftTabEnterEachGroupOnItsSelectedButton) {
    struct Case {
        const char* name;
        Selection selection;
        std::vector<std::string> tabStops;
    };
    const Case cases[] = {
        {"as designed",
         {DataSize::kOneByte, ComparisonType::kEqual, CompareTo::kEnteredValue,
          DataType::kUnsigned},
         {"opt1Byte", "optEqual", "optEnteredValue", "optUnsigned", "cmdSearch", "cmdReset",
          "txtValue", "lstAddress"}},
        {"last buttons",
         {DataSize::kFourBytes, ComparisonType::kNotEqual, CompareTo::kPreviousValue,
          DataType::kSigned},
         {"opt4Bytes", "optNotEqual", "optPreviousValue", "optSigned", "cmdSearch", "cmdReset",
          "lstAddress"}},
        {"middle buttons",
         {DataSize::kTwoBytes, ComparisonType::kLessOrEqual, CompareTo::kEnteredValue,
          DataType::kSigned},
         {"opt2Bytes", "optLessOrEqual", "optEnteredValue", "optSigned", "cmdSearch", "cmdReset",
          "txtValue", "lstAddress"}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        startWith(expected.selection);
        control("lstAddress")->setFocus(Qt::OtherFocusReason);
        for (const std::string& stop : expected.tabStops) {
            press(Qt::Key_Tab);
            EXPECT_EQ(focused(), stop) << "Tab";
        }
        std::vector<std::string> backwards(expected.tabStops.rbegin() + 1,
                                           expected.tabStops.rend());
        backwards.push_back(expected.tabStops.back());
        for (const std::string& stop : backwards) {
            pressShiftTab();
            EXPECT_EQ(focused(), stop) << "Shift+Tab";
        }
    }
}

// Space presses the button that has the focus: where Tab lands, that is the selected one.
TEST_F(MainWindowKeyboardTest, SpaceWhereTabLandsKeepsTheSettings) {
    startWith({DataSize::kOneByte, ComparisonType::kEqual, CompareTo::kEnteredValue,
               DataType::kUnsigned});
    control("opt1Byte")->setFocus(Qt::TabFocusReason);
    for (int stop = 0; stop < 3; ++stop) {
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
    }
    EXPECT_EQ(state.dataSize, DataSize::kOneByte);
    EXPECT_EQ(state.comparisonType, ComparisonType::kEqual);
    EXPECT_EQ(state.compareTo, CompareTo::kEnteredValue);
    EXPECT_EQ(state.dataType, DataType::kUnsigned);
}

// The arrow keys select the next or previous button of the frame, and go round at its ends; the
// tab stop follows the selection.
TEST_F(MainWindowKeyboardTest, ArrowKeysSelectWithinTheFrameAndGoRound) {
    struct Case {
        const char* start;
        Qt::Key key;
        const char* selected;
        std::int16_t SearchState::*field;
        std::int16_t code;
    };
    const Case cases[] = {
        {"optEqual", Qt::Key_Down, "optNotEqual", &SearchState::comparisonType,
         ComparisonType::kNotEqual},
        {"optNotEqual", Qt::Key_Down, "optLessThan", &SearchState::comparisonType,
         ComparisonType::kLessThan},
        {"optLessThan", Qt::Key_Up, "optNotEqual", &SearchState::comparisonType,
         ComparisonType::kNotEqual},
        {"optGreaterThan", Qt::Key_Left, "optLessThan", &SearchState::comparisonType,
         ComparisonType::kLessThan},
        {"opt1Byte", Qt::Key_Up, "opt4Bytes", &SearchState::dataSize, DataSize::kFourBytes},
        {"opt4Bytes", Qt::Key_Right, "opt1Byte", &SearchState::dataSize, DataSize::kOneByte},
        {"optEnteredValue", Qt::Key_Down, "optPreviousValue", &SearchState::compareTo,
         CompareTo::kPreviousValue},
        {"optUnsigned", Qt::Key_Left, "optSigned", &SearchState::dataType, DataType::kSigned},
    };
    startWith({DataSize::kOneByte, ComparisonType::kEqual, CompareTo::kEnteredValue,
               DataType::kUnsigned});
    for (const Case& expected : cases) {
        SCOPED_TRACE(std::string(expected.start) + " to " + expected.selected);
        click(expected.start);
        press(expected.key);
        EXPECT_EQ(focused(), expected.selected);
        EXPECT_TRUE(control<QAbstractButton>(expected.selected)->isChecked());
        EXPECT_FALSE(control<QAbstractButton>(expected.start)->isChecked());
        EXPECT_EQ(state.*expected.field, expected.code);
        // From the list, the first four stops are the frames' selected buttons.
        control("lstAddress")->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> frameStops;
        for (int frame = 0; frame < 4; ++frame) {
            press(Qt::Key_Tab);
            frameStops.push_back(focused());
        }
        EXPECT_THAT(frameStops, Contains(expected.selected));
        EXPECT_THAT(frameStops, Not(Contains(expected.start)));
    }
}

}  // namespace
}  // namespace trovelight::testing
