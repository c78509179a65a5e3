// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_reading.h"

#include <limits>

namespace trovelight {
namespace {

// Upper-case digits indexed by a nibble's value, shared by readValueBits and bitsToHex.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// A long double must hold every eight-byte whole number for values to compare exactly.
static_assert(std::numeric_limits<long double>::digits >= 64);

// Keeps the low `size` bytes of `bits`, and copies the top one of them into those above.
std::int64_t signExtended(std::uint64_t bits, std::int16_t size) {
    // For a size of 1 to 8 bytes, shifting left by 64 - 8 * size puts the top bit of the kept
    // bytes at bit 63, and the arithmetic right shift copies it downward. For example, 0x800000 at
    // size 3 shifts by 40 and comes back as -8388608.
    const int unusedBits = 64 - 8 * size;
    return static_cast<std::int64_t>(bits << unusedBits) >> unusedBits;
}

// -1 marks a character that is not a hexadecimal digit, which makes HexToNumber give 0 for the
// whole text.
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

// Only sizes 1 to 4 are loaded; any other size, eight bytes included, gives 0.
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

bool isReadSize(std::int16_t size) {
    return DataSize::isKnown(size) || size == DataSize::kEightBytes;
}

// A floating-point kind counts only at four or eight bytes; at any other size the bits are read as
// a whole number.
bool ValueShape::isFloatingPoint() const {
    return numberKind == NumberKind::kFloatingPoint &&
           (dataSize == DataSize::kFourBytes || dataSize == DataSize::kEightBytes);
}

// A float's sign lies in its own bits, so signed reading is only for whole numbers.
bool ValueShape::isSigned() const {
    return dataType == DataType::kSigned && !isFloatingPoint();
}

ValueShape valueShape(const SearchState& state, std::int16_t dataSize) {
    return {.dataSize = dataSize,
            .dataType = state.dataType,
            .numberKind = state.numberKind,
            .byteOrder = state.byteOrder};
}

// The text always lists the least significant byte first: big-endian bytes 12 34 give "3412",
// which LittleEndianHexToNumber turns into 0x1234. A size that isReadSize refuses gives 0.
std::uint64_t readValueBits(const Snapshot& image, std::int32_t position, std::int16_t size,
                            std::int16_t byteOrder) {
    if (!isReadSize(size)) {
        return 0;
    }
    // Two digits per byte, least significant byte first, as LittleEndianHexToNumber reads them.
    std::string text;
    for (int k = 0; k < size; ++k) {
        const int fromStart = byteOrder == ByteOrder::kBigEndian ? size - 1 - k : k;
        const std::uint8_t byte = image.byteAt(std::int64_t{position} + fromStart);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    // Four bytes at a time, which a double holds exactly.
    constexpr std::size_t kHalf = 8;
    const std::string_view digits = text;
    // The first eight digits are the four low bytes, and the rest, present only for eight bytes,
    // are the high ones.
    const auto low = static_cast<std::uint64_t>(LittleEndianHexToNumber(digits.substr(0, kHalf)));
    const auto high =
        digits.size() > kHalf
            ? static_cast<std::uint64_t>(LittleEndianHexToNumber(digits.substr(kHalf)))
            : 0;
    return high << 32 | low;
}

long double valueOfBits(std::uint64_t bits, const ValueShape& shape) {
    if (shape.isFloatingPoint()) {
        // A four-byte float is taken from the low 32 bits, which readValueBits leaves as the only
        // ones set.
        return shape.dataSize == DataSize::kFourBytes
                   ? std::bit_cast<float>(static_cast<std::uint32_t>(bits))
                   : std::bit_cast<double>(bits);
    }
    if (shape.isSigned() && isReadSize(shape.dataSize)) {
        return static_cast<long double>(signExtended(bits, shape.dataSize));
    }
    return static_cast<long double>(bits);
}

long double ReadCurrentValue(const SearchState& state, std::int32_t position, std::int16_t size) {
    return valueOfBits(readValueBits(state.currentImage, position, size, state.byteOrder),
                       valueShape(state, size));
}

long double ReadPreviousValue(const SearchState& state, std::int32_t position, std::int16_t size) {
    return valueOfBits(readValueBits(state.previousImage, position, size, state.byteOrder),
                       valueShape(state, size));
}

// Pairs are taken from the end, so the text's last pair becomes the most significant byte. A lone
// leading digit is padded to a byte and becomes the least significant: "abc" is regrouped to
// "bc0a", which reads as 0xBC0A.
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
    // Digits are weighted by powers of 16 from the right. Any character that is not a hexadecimal
    // digit makes the result 0, and so does an empty text.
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
    return bitsToHex(number < 0x1p64 ? static_cast<std::uint64_t>(number) : UINT64_MAX);
}

std::string bitsToHex(std::uint64_t bits) {
    std::string text;
    // Upper case without leading zeros, and "0" for zero, because the loop runs at least once.
    do {
        text.insert(text.begin(), kHexDigits[bits % 16]);
        bits /= 16;
    } while (bits != 0);
    return text;
}

std::int64_t valueAt(const Snapshot& snapshot, std::int32_t position, std::int16_t dataSize,
                     std::int16_t dataType) {
    // Positions here count from 1, hence the step back by one byte.
    const std::uint8_t* bytes = snapshot.data() + (position - 1);
    return dataType == DataType::kSigned ? loadBySize<true>(bytes, dataSize)
                                         : loadBySize<false>(bytes, dataSize);
}

}  // namespace trovelight
