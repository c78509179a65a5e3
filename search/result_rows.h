// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/search_state.h"

namespace trovelight {

// The result list is filled only when this few candidates remain (and at least one).
inline constexpr std::int32_t kMostRowsListed = 1000;

inline bool rowsAreListed(std::int32_t candidateCount) {
    return candidateCount >= 1 && candidateCount <= kMostRowsListed;
}

struct ResultRow {
    std::string address;
    std::string currentValue;
    std::string previousValue;

    friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

// A position (counted from 1) as the user chose to see addresses: decimal from 0 or from 1,
// at least 8 digits, or hexadecimal from 0 in 8 digits. An unknown code shows the default
// (decimal from 1).
std::string addressText(std::int32_t position, std::int16_t showAddressAs);

// A value in decimal, or in hexadecimal padded to two digits per byte; a negative value in
// hexadecimal is its two's-complement pattern at the data width (-1 in two bytes is FFFF).
// An unknown code shows the default (hexadecimal).
std::string valueText(double value, std::int16_t showValuesAs, std::int16_t dataSize);

// One row per candidate, in candidate order, with the current and the previous read.
std::vector<ResultRow> buildResultRows(const SearchState& state);

}  // namespace trovelight
