// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <string>

#include "search/candidate_set.h"
#include "search/snapshot.h"

namespace trovelight {

// Codes of the six search settings. Other numbers can only arrive from stored settings;
// they stay in the fields as read and select no option button.
namespace DataSize {
inline constexpr std::int16_t kOneByte = 1;
inline constexpr std::int16_t kTwoBytes = 2;
inline constexpr std::int16_t kThreeBytes = 3;
inline constexpr std::int16_t kFourBytes = 4;
}  // namespace DataSize

namespace ComparisonType {
inline constexpr std::int16_t kLessThan = 0;
inline constexpr std::int16_t kGreaterThan = 1;
inline constexpr std::int16_t kLessOrEqual = 2;
inline constexpr std::int16_t kGreaterOrEqual = 3;
inline constexpr std::int16_t kEqual = 4;
inline constexpr std::int16_t kNotEqual = 5;
}  // namespace ComparisonType

namespace CompareTo {
inline constexpr std::int16_t kPreviousValue = 0;
inline constexpr std::int16_t kEnteredValue = 1;
}  // namespace CompareTo

namespace DataType {
inline constexpr std::int16_t kUnsigned = 0;
inline constexpr std::int16_t kSigned = 1;
}  // namespace DataType

namespace ShowAddressAs {
inline constexpr std::int16_t kDecimalFrom0 = 0;
inline constexpr std::int16_t kDecimalFrom1 = 1;
inline constexpr std::int16_t kHexadecimal = 2;
}  // namespace ShowAddressAs

namespace ShowValuesAs {
inline constexpr std::int16_t kDecimal = 0;
inline constexpr std::int16_t kHexadecimal = 1;
}  // namespace ShowValuesAs

// Everything a search keeps between two events. One instance lives as long as the program;
// whoever needs it gets it by reference. Window positions are in twips.
struct SearchState {
    std::int16_t mainWindowY = 0;
    std::int16_t mainWindowX = 0;
    std::int16_t optionsWindowY = 0;
    std::int16_t optionsWindowX = 0;
    std::int16_t aboutWindowY = 0;
    std::int16_t aboutWindowX = 0;
    std::string savegamePath;
    // Length of the savegame when the user chose it; a later read may find another length.
    std::int32_t savegameLength = 0;
    std::int16_t dataSize = DataSize::kOneByte;
    std::int16_t comparisonType = ComparisonType::kEqual;
    std::int16_t compareTo = CompareTo::kPreviousValue;
    std::int16_t dataType = DataType::kUnsigned;
    std::int16_t showAddressAs = ShowAddressAs::kDecimalFrom1;
    std::int16_t showValuesAs = ShowValuesAs::kHexadecimal;
    Snapshot currentImage;
    Snapshot previousImage;
    // Empty exactly when no search is running.
    CandidateSet candidateOffsets;
    // The candidates a pass has kept so far; empty between passes.
    CandidateSet matchedOffsets;

    bool searchRunning() const { return !candidateOffsets.empty(); }
};

}  // namespace trovelight
