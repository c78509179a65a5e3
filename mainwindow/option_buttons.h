// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <array>
#include <cstdint>

#include "search/search_state.h"
#include "search/setting_codes.h"

namespace trovelight {

// The frames of the main window that hold option buttons.
enum class OptionFrame { frmDataSize, frmComparisonType, frmCompareTo, frmDataType };

// The option buttons' click actions, by the names the program's documentation gives them. Each
// stores its button's code and checks the value against the new choice; optPreviousValue_Click
// and optEnteredValue_Click also hide or show the value box. SearchOptions::optionClicked runs
// them.
enum class OptionClick {
    opt1Byte_Click,
    opt2Bytes_Click,
    opt3Bytes_Click,
    opt4Bytes_Click,
    optLessThan_Click,
    optGreaterThan_Click,
    optLessOrEqual_Click,
    optGreaterOrEqual_Click,
    optEqual_Click,
    optNotEqual_Click,
    optPreviousValue_Click,
    optEnteredValue_Click,
    optUnsigned_Click,
    optSigned_Click,
};

// One option button of the main window: its name, which is also its object name, its caption
// and place, whether the design selects it, the code it stands for in its field of the search
// state, and its click action.
struct OptionButtonDesign {
    const char* name;
    const char* caption;
    OptionFrame frame;
    // The place in the frame, in twips.
    int left;
    int top;
    int width;
    int height;
    bool selectedByDesign;
    std::int16_t SearchState::*field;
    std::int16_t code;
    OptionClick click;
};

// The main window's option buttons in tab order, which is also the order they are enabled in.
inline constexpr std::array<OptionButtonDesign, 14> kOptionButtons{{
    {"opt1Byte", "1 Byte", OptionFrame::frmDataSize, 90, 360, 915, 195, true,
     &SearchState::dataSize, DataSize::kOneByte, OptionClick::opt1Byte_Click},
    {"opt2Bytes", "2 Bytes", OptionFrame::frmDataSize, 90, 810, 915, 210, false,
     &SearchState::dataSize, DataSize::kTwoBytes, OptionClick::opt2Bytes_Click},
    {"opt3Bytes", "3 Bytes", OptionFrame::frmDataSize, 90, 1275, 915, 210, false,
     &SearchState::dataSize, DataSize::kThreeBytes, OptionClick::opt3Bytes_Click},
    {"opt4Bytes", "4 Bytes", OptionFrame::frmDataSize, 90, 1710, 915, 195, false,
     &SearchState::dataSize, DataSize::kFourBytes, OptionClick::opt4Bytes_Click},
    {"optLessThan", "< (Less than)", OptionFrame::frmComparisonType, 90, 360, 1995, 195, false,
     &SearchState::comparisonType, ComparisonType::kLessThan, OptionClick::optLessThan_Click},
    {"optGreaterThan", "> (Greater than)", OptionFrame::frmComparisonType, 90, 630, 1995, 195,
     false, &SearchState::comparisonType, ComparisonType::kGreaterThan,
     OptionClick::optGreaterThan_Click},
    {"optLessOrEqual", "<= (Less or equal)", OptionFrame::frmComparisonType, 90, 900, 1995, 195,
     false, &SearchState::comparisonType, ComparisonType::kLessOrEqual,
     OptionClick::optLessOrEqual_Click},
    {"optGreaterOrEqual", ">= (Greater or equal)", OptionFrame::frmComparisonType, 90, 1170, 1995,
     195, false, &SearchState::comparisonType, ComparisonType::kGreaterOrEqual,
     OptionClick::optGreaterOrEqual_Click},
    {"optEqual", "= (Equal)", OptionFrame::frmComparisonType, 90, 1440, 1995, 195, true,
     &SearchState::comparisonType, ComparisonType::kEqual, OptionClick::optEqual_Click},
    {"optNotEqual", "!= (Not Equal)", OptionFrame::frmComparisonType, 90, 1710, 1995, 195, false,
     &SearchState::comparisonType, ComparisonType::kNotEqual, OptionClick::optNotEqual_Click},
    {"optPreviousValue", "Previous value", OptionFrame::frmCompareTo, 90, 360, 1545, 195, false,
     &SearchState::compareTo, CompareTo::kPreviousValue, OptionClick::optPreviousValue_Click},
    {"optEnteredValue", "Entered value", OptionFrame::frmCompareTo, 90, 630, 1545, 195, true,
     &SearchState::compareTo, CompareTo::kEnteredValue, OptionClick::optEnteredValue_Click},
    {"optUnsigned", "Unsigned (>=0)", OptionFrame::frmDataType, 90, 360, 1545, 195, true,
     &SearchState::dataType, DataType::kUnsigned, OptionClick::optUnsigned_Click},
    {"optSigned", "Signed (+ or -)", OptionFrame::frmDataType, 90, 630, 1545, 195, false,
     &SearchState::dataType, DataType::kSigned, OptionClick::optSigned_Click},
}};

}  // namespace trovelight
