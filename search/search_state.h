// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <string>

#include "search/bytes_before.h"
#include "search/candidate_set.h"
#include "search/setting_codes.h"
#include "search/snapshot.h"

namespace trovelight {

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
    // Set only from the command line; the window's settings never change them.
    std::int16_t numberKind = NumberKind::kWholeNumber;
    std::int16_t byteOrder = ByteOrder::kLittleEndian;
    std::int16_t showAddressAs = ShowAddressAs::kDecimalFrom1;
    std::int16_t showValuesAs = ShowValuesAs::kHexadecimal;
    Snapshot currentImage;
    Snapshot previousImage;
    // After a pass that listed rows, the read before it around each listed place; the last read
    // is then the previous one too.
    BytesBefore bytesBefore;
    // Empty exactly when no search is running.
    CandidateSet candidateOffsets;
    // The candidates a pass has kept so far; empty between passes.
    CandidateSet matchedOffsets;

    bool searchRunning() const { return !candidateOffsets.empty(); }
};

}  // namespace trovelight
