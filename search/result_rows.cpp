// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/result_rows.h"

#include <array>
#include <charconv>
#include <limits>
#include <system_error>

namespace trovelight {
namespace {

// Pads only on the left with '0' and never cuts. "2A" at width 8 becomes "0000002A", while text
// already at or past the width comes back unchanged. A width of 0 leaves any text as it is.
std::string padLeft(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

// The shortest text that reads back to the same number.
template <typename Floating>
std::string shortestText(Floating value) {
    // Thirty-two characters hold the shortest round-trip text of any float or double.
    // std::to_chars with no format or precision picks that shortest form.
    std::array<char, 32> text{};
    char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

}  // namespace

// The position is widened to 64 bits before the 1 is subtracted. For position 300, decimal from 0
// gives "00000299", hexadecimal gives the digits of 299 padded to eight, and decimal from 1 gives
// "00000300".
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

// Only the hexadecimal code strips a "0x" or "0X" prefix, so "0x10" in a decimal mode fails at the
// 'x'.
std::optional<std::int32_t> positionOfAddress(std::string_view text, std::int16_t showAddressAs) {
    int base = 10;
    if (showAddressAs == ShowAddressAs::kHexadecimal) {
        base = 16;
        if (text.starts_with("0x") || text.starts_with("0X")) {
            text.remove_prefix(2);
        }
    }
    std::int64_t address = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, address, base);
    // from_chars accepts a leading minus for a signed target, so it is refused here explicitly.
    // Empty text, a '+', trailing characters and overflow of 64 bits are also refused.
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    // Addresses shown from 0 (decimal from 0, and hexadecimal) name the position one higher.
    // Hexadecimal "1F" is 31, which is position 32.
    const std::int64_t position = showAddressAs == ShowAddressAs::kDecimalFrom0 ||
                                          showAddressAs == ShowAddressAs::kHexadecimal
                                      ? address + 1
                                      : address;
    // Rejects position 0 and anything past the 32-bit range. For example, "0" in decimal from 1,
    // or "7FFFFFFF" in hexadecimal, which would be position 2147483648.
    if (position < 1 || position > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(position);
}

std::string valueText(std::uint64_t bits, const ValueShape& shape, std::int16_t showValuesAs) {
    // Every code other than decimal takes this branch, unknown codes included. A known read size
    // pads to two digits per byte, so 0x12 in two bytes shows as "0012". Otherwise the width is 0
    // and the digits stay unpadded.
    if (showValuesAs != ShowValuesAs::kDecimal) {
        const int width = isReadSize(shape.dataSize) ? shape.dataSize : 0;
        return padLeft(bitsToHex(bits), 2 * static_cast<std::size_t>(width));
    }
    const long double value = valueOfBits(bits, shape);
    // Four-byte values are narrowed back to float so their text is the shortest for single
    // precision. 0.1f then shows as "0.1", not the longer expansion its double value would give.
    if (shape.isFloatingPoint()) {
        return shape.dataSize == DataSize::kFourBytes ? shortestText(static_cast<float>(value))
                                                      : shortestText(static_cast<double>(value));
    }
    // Whole numbers go through long double to a 64-bit integer of the shape's signedness.
    // std::to_string then gives plain decimal digits.
    return shape.isSigned() ? std::to_string(static_cast<std::int64_t>(value))
                            : std::to_string(static_cast<std::uint64_t>(value));
}

std::string valueTextAt(const Snapshot& image, std::int32_t position, const SearchState& settings) {
    // Reads with the search's data size and byte order, so the text matches what a pass compared.
    return valueText(readValueBits(image, position, settings.dataSize, settings.byteOrder),
                     valueShape(settings, settings.dataSize), settings.showValuesAs);
}

std::vector<ResultRow> buildResultRows(const SearchState& state) {
    std::vector<ResultRow> rows;
    // Reserves the candidate count up front. runSearchPass calls this only when rowsAreListed
    // holds, so that count is at most kMostRowsListed.
    rows.reserve(static_cast<std::size_t>(state.candidateOffsets.count()));
    state.candidateOffsets.forEach([&](std::int32_t position) {
        // Each row reads the current and the previous snapshot at the same position. Called before
        // the previous snapshot is replaced, the second column shows the read before this pass.
        rows.push_back({addressText(position, state.showAddressAs),
                        valueTextAt(state.currentImage, position, state),
                        valueTextAt(state.previousImage, position, state)});
    });
    return rows;
}

}  // namespace trovelight
