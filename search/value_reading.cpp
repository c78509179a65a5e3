// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_reading.h"

namespace trovelight {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

double readValue(const Snapshot& image, std::int16_t dataType, std::int32_t position,
                 std::int16_t size) {
    double value = 0;
    if (size == DataSize::kOneByte) {
        value = image.byteAt(position);
    } else if (DataSize::isKnown(size)) {
        std::string text;
        for (int k = 0; k < size; ++k) {
            const std::int64_t at = std::int64_t{position} + k;
            const std::uint8_t byte = at > image.length() ? 0 : image.byteAt(at);
            text += kHexDigits[byte >> 4];
            text += kHexDigits[byte & 0xF];
        }
        value = LittleEndianHexToNumber(text);
    }
    if (dataType == DataType::kSigned && DataSize::isKnown(size)) {
        const double range = static_cast<double>(std::uint64_t{1} << (8 * size));
        if (value > range / 2 - 1) {
            value -= range;
        }
    }
    return value;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

template <bool Signed>
std::int64_t loadBySize(const std::uint8_t* bytes, std::int16_t dataSize) {
    switch (dataSize) {
        case DataSize::kOneByte:
            return loadValue<1, Signed>(bytes);
        case DataSize::kTwoBytes:
            return loadValue<2, Signed>(bytes);
        case DataSize::kThreeBytes:
            return loadValue<3, Signed>(bytes);
        case DataSize::kFourBytes:
            return loadValue<4, Signed>(bytes);
        default:
            return 0;
    }
}

}  // namespace

double ReadCurrentValue(const SearchState& state, std::int32_t position, std::int16_t size) {
    return readValue(state.currentImage, state.dataType, position, size);
}

double ReadPreviousValue(const SearchState& state, std::int32_t position, std::int16_t size) {
    return readValue(state.previousImage, state.dataType, position, size);
}

double LittleEndianHexToNumber(std::string_view text) {
    std::string regrouped;
    regrouped.reserve(text.size() + 1);
    std::size_t end = text.size();
    while (end >= 2) {
        regrouped += text.substr(end - 2, 2);
        end -= 2;
    }
    if (end == 1) {
        regrouped += '0';
        regrouped += text[0];
    }
    return HexToNumber(regrouped);
}

double HexToNumber(std::string_view text) {
    double result = 0;
    double weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const int digit = hexDigitValue(*it);
        if (digit < 0) {
            return 0;
        }
        // A zero digit adds nothing; skipping it keeps a very long text from giving 0 * infinity.
        if (digit != 0) {
            result += digit * weight;
        }
        weight *= 16;
    }
    return result;
}

std::string NumberToHex(double number) {
    // Callers pass 0 .. 4294967295; anything else is kept from undefined conversions.
    if (!(number >= 1)) {
        return "0";
    }
    auto x = number < 0x1p64 ? static_cast<std::uint64_t>(number) : UINT64_MAX;
    std::string text;
    while (x != 0) {
        text.insert(text.begin(), kHexDigits[x % 16]);
        x /= 16;
    }
    return text;
}

std::int64_t valueAt(const Snapshot& snapshot, std::int32_t position, std::int16_t dataSize,
                     std::int16_t dataType) {
    const std::uint8_t* bytes = snapshot.data() + (position - 1);
    return dataType == DataType::kSigned ? loadBySize<true>(bytes, dataSize)
                                         : loadBySize<false>(bytes, dataSize);
}

}  // namespace trovelight
