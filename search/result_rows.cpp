// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/result_rows.h"

#include <cmath>

#include "search/value_reading.h"

namespace trovelight {
namespace {

std::string padLeft(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

}  // namespace

std::string addressText(std::int32_t position, std::int16_t showAddressAs) {
    constexpr std::size_t kAddressDigits = 8;
    switch (showAddressAs) {
        case ShowAddressAs::kDecimalFrom0:
            return padLeft(std::to_string(std::int64_t{position} - 1), kAddressDigits);
        case ShowAddressAs::kHexadecimal:
            return padLeft(NumberToHex(std::int64_t{position} - 1), kAddressDigits);
        default:
            return padLeft(std::to_string(position), kAddressDigits);
    }
}

std::string valueText(double value, std::int16_t showValuesAs, std::int16_t dataSize) {
    if (showValuesAs == ShowValuesAs::kDecimal) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    const int width = DataSize::isKnown(dataSize) ? dataSize : 0;
    const double pattern = value < 0 ? value + std::ldexp(1.0, 8 * width) : value;
    return padLeft(NumberToHex(pattern), 2 * static_cast<std::size_t>(width));
}

std::vector<ResultRow> buildResultRows(const SearchState& state) {
    std::vector<ResultRow> rows;
    rows.reserve(static_cast<std::size_t>(state.candidateOffsets.count()));
    state.candidateOffsets.forEach([&](std::int32_t position) {
        rows.push_back({addressText(position, state.showAddressAs),
                        valueText(ReadCurrentValue(state, position, state.dataSize),
                                  state.showValuesAs, state.dataSize),
                        valueText(ReadPreviousValue(state, position, state.dataSize),
                                  state.showValuesAs, state.dataSize)});
    });
    return rows;
}

}  // namespace trovelight
