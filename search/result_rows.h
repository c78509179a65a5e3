// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_state.h"
#include "search/snapshot.h"
#include "search/value_reading.h"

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

// The position (counted from 1) that an address typed in a form names: decimal digits, or
// hexadecimal digits with or without "0x"; leading zeros as the list shows them. None for other
// text, or for an address before the first byte or beyond the largest position.
std::optional<std::int32_t> positionOfAddress(std::string_view text, std::int16_t showAddressAs);

// A value, from its bits as readValueBits gives them. In decimal: a whole number, or the
// shortest text that reads back to the same floating value. In hexadecimal: the bits padded to
// two digits per byte, so a negative whole number shows its two's complement at the data width
// (-1 in two bytes is FFFF) and a floating value its IEEE 754 pattern. An unknown code shows the
// default (hexadecimal).
std::string valueText(std::uint64_t bits, const ValueShape& shape, std::int16_t showValuesAs);

// The value at a position of a read, as the rows of a search with these settings show it.
std::string valueTextAt(const Snapshot& image, std::int32_t position, const SearchState& settings);

// One row per candidate, in candidate order, with the current and the previous read.
std::vector<ResultRow> buildResultRows(const SearchState& state);

}  // namespace trovelight
