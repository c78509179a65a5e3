// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <limits>

namespace trovelight {
namespace {

using Encoded = std::variant<std::vector<std::uint8_t>, EncodingRefusal>;

// The check is case-sensitive. "0X1F" is not read as hexadecimal, and as decimal it fails at the
// 'X' with NotANumber.
constexpr std::string_view kHexadecimalPrefix = "0x";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

std::string_view withoutSurroundingBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    // Text of blanks only gives an empty view, which every encoder below refuses as NotANumber.
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// An optional sign, digits with an optional fraction (at least one digit in all), and an
// optional exponent: nothing else, and no "inf" or "nan", which are not values anyone types.
bool isDecimalNumber(std::string_view text) {
    // "1.", ".5" and "-2e+3" pass. ".", "1e", "e5" and "1.2.3" do not.
    std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const std::size_t integerEnd = skipDigits(text, at);
    std::size_t digits = integerEnd - at;
    at = integerEnd;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionEnd = skipDigits(text, at + 1);
        digits += fractionEnd - (at + 1);
        at = fractionEnd;
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponentEnd = skipDigits(text, at);
        if (exponentEnd == at) {
            return false;
        }
        at = exponentEnd;
    }
    return at == text.size();
}

// The low `size` bytes of a bit pattern, in the layout's byte order.
std::vector<std::uint8_t> patternBytes(std::uint64_t pattern, std::size_t size,
                                       std::int16_t byteOrder) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Fills least significant byte first, then reverses for big-endian. 0x1234 in two bytes
        // gives 34 12, or 12 34 for big-endian.
        bytes[i] = static_cast<std::uint8_t>(pattern >> (8 * i));
    }
    if (byteOrder == ByteOrder::kBigEndian) {
        std::ranges::reverse(bytes);
    }
    return bytes;
}

Encoded encodeHexadecimal(std::string_view digits, std::size_t size, std::int16_t byteOrder) {
    // Eight bytes are special-cased because shifting a 64-bit value by 64 is undefined. Two bytes
    // give a highest value of 0xFFFF.
    const std::uint64_t highest =
        size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * size) - 1;
    std::uint64_t pattern = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
    // from_chars takes no sign or prefix here. On overflow it still moves past all the digits, so
    // too large a number is told apart from text that is not a number.
    if (digits.empty() || (error != std::errc() && error != std::errc::result_out_of_range) ||
        end != digits.data() + digits.size()) {
        return EncodingRefusal{EncodingRefusal::Reason::NotANumber};
    }
    // Out-of-range hexadecimal reports the range as prefixed zeros and F's two digits per byte,
    // such as "0x0000" to "0xFFFF" for two bytes.
    if (error == std::errc::result_out_of_range || pattern > highest) {
        return EncodingRefusal{EncodingRefusal::Reason::OutOfRange,
                               std::string(kHexadecimalPrefix) + std::string(2 * size, '0'),
                               std::string(kHexadecimalPrefix) + std::string(2 * size, 'F')};
    }
    return patternBytes(pattern, size, byteOrder);
}

Encoded encodeDecimalWhole(std::string_view text, std::size_t size, bool isSigned,
                           std::int16_t byteOrder) {
    const bool negative = text.starts_with('-');
    const std::string_view digits = negative || text.starts_with('+') ? text.substr(1) : text;
    // Anything besides an optional sign and digits is refused. "1.5" or "1e3" is a decimal number
    // but not a whole one, while "abc" is not a number at all.
    if (digits.empty() || skipDigits(digits, 0) != digits.size()) {
        return EncodingRefusal{isDecimalNumber(text) ? EncodingRefusal::Reason::NotAWholeNumber
                                                     : EncodingRefusal::Reason::NotANumber};
    }
    // The range in magnitudes: a signed value reaches one further below 0 than above it.
    const std::uint64_t span = size == 8 ? 0 : std::uint64_t{1} << 8 * size;
    const std::uint64_t highest = isSigned ? (std::uint64_t{1} << (8 * size - 1)) - 1 : span - 1;
    const std::uint64_t lowestMagnitude = isSigned ? highest + 1 : 0;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // For unsigned data lowestMagnitude is 0, so "-0" passes and "-1" is refused. The reported
    // bounds come from wrapping 0 - lowestMagnitude back to int64, which gives "-32768" and
    // "32767" for two signed bytes.
    if (error != std::errc() || magnitude > (negative ? lowestMagnitude : highest)) {
        return EncodingRefusal{EncodingRefusal::Reason::OutOfRange,
                               std::to_string(static_cast<std::int64_t>(0 - lowestMagnitude)),
                               std::to_string(highest)};
    }
    // Negating in unsigned arithmetic gives the two's complement, so -1 in two bytes encodes as FF
    // FF.
    return patternBytes(negative ? 0 - magnitude : magnitude, size, byteOrder);
}

std::string shortestText(auto value) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end);
}

template <typename Float, typename Bits>
Encoded encodeFloatingPoint(std::string_view text, std::int16_t byteOrder) {
    // Checking the syntax first keeps "inf", "nan" and hexadecimal floating text away from
    // from_chars.
    if (!isDecimalNumber(text)) {
        return EncodingRefusal{EncodingRefusal::Reason::NotANumber};
    }
    // The reader takes a minus sign but no plus.
    const std::string_view number = text.starts_with('+') ? text.substr(1) : text;
    Float value = 0;
    // from_chars reads no plus sign, so the plus was stripped above. Text such as "1e39" with four
    // bytes fails with result_out_of_range.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc()) {
        constexpr Float kLargest = std::numeric_limits<Float>::max();
        // Any read error reports the type's range as the shortest text of minus and plus its
        // largest finite value.
        return EncodingRefusal{EncodingRefusal::Reason::BeyondFloatingPoint,
                               shortestText(-kLargest), shortestText(kLargest)};
    }
    // The float's bits are reinterpreted as an unsigned integer of the same size and laid out like
    // a whole number.
    return patternBytes(std::bit_cast<Bits>(value), sizeof(Bits), byteOrder);
}

}  // namespace

std::variant<std::vector<std::uint8_t>, EncodingRefusal> encodeValue(std::string_view text,
                                                                     const ValueLayout& layout) {
    const std::int16_t size = layout.dataSize;
    const bool whole = layout.numberKind == NumberKind::kWholeNumber;
    // Whole numbers take 1 to 4 or 8 bytes, floating-point only 4 or 8. A three-byte float is
    // therefore NoSuchLayout.
    const bool knownSize = whole ? (DataSize::isKnown(size) || size == DataSize::kEightBytes)
                                 : (size == DataSize::kFourBytes || size == DataSize::kEightBytes);
    // Unknown number kind or byte order codes are refused here, so the encoders below only see the
    // two known byte orders.
    if (!knownSize || (!whole && layout.numberKind != NumberKind::kFloatingPoint) ||
        (layout.byteOrder != ByteOrder::kLittleEndian &&
         layout.byteOrder != ByteOrder::kBigEndian)) {
        return EncodingRefusal{EncodingRefusal::Reason::NoSuchLayout};
    }
    const std::string_view value = withoutSurroundingBlanks(text);
    // The prefix is tested after trimming, so " 0x10 " is hexadecimal. Floating-point values have
    // no hexadecimal form.
    if (value.starts_with(kHexadecimalPrefix)) {
        if (!whole) {
            return EncodingRefusal{EncodingRefusal::Reason::HexadecimalFloatingPoint};
        }
        return encodeHexadecimal(value.substr(kHexadecimalPrefix.size()),
                                 static_cast<std::size_t>(size), layout.byteOrder);
    }
    if (whole) {
        return encodeDecimalWhole(value, static_cast<std::size_t>(size),
                                  layout.dataType != DataType::kUnsigned, layout.byteOrder);
    }
    if (size == DataSize::kFourBytes) {
        return encodeFloatingPoint<float, std::uint32_t>(value, layout.byteOrder);
    }
    return encodeFloatingPoint<double, std::uint64_t>(value, layout.byteOrder);
}

}  // namespace trovelight
