// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_entry.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "search/setting_codes.h"
#include "search/value_reading.h"

namespace trovelight {
namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kDropped = 0;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (!isBlank(c)) {
            kept += c;
        }
    }
    return kept;
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// The number of UTF-8 bytes that hold the first `characters` characters of a text.
std::size_t prefixBytes(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < characters; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
    }
    return at;
}

std::string boundText(double bound) {
    return std::to_string(static_cast<std::int64_t>(bound));
}

}  // namespace

std::optional<ValueRange> valueRange(std::int16_t dataSize, std::int16_t dataType) {
    if (!DataSize::isKnown(dataSize)) {
        return std::nullopt;
    }
    const double span = std::ldexp(1.0, 8 * dataSize);
    if (dataType == DataType::kUnsigned) {
        return ValueRange{0, span - 1};
    }
    return ValueRange{-span / 2, span / 2 - 1};
}

bool isHexadecimalForm(std::string_view text) {
    return text.starts_with("0x");
}

namespace {

// The leading decimal number of a text without blanks, and the length of the text it is read
// from (0 without a number).
struct DecimalReading {
    double value;
    std::size_t length;
};

DecimalReading readLeadingDecimal(std::string_view view) {
    std::size_t at = 0;
    bool negative = false;
    if (at < view.size() && (view[at] == '+' || view[at] == '-')) {
        negative = view[at] == '-';
        ++at;
    }
    const std::size_t mantissaStart = at;
    const std::size_t integerEnd = skipDigits(view, at);
    at = integerEnd;
    std::size_t fractionDigits = 0;
    if (at < view.size() && view[at] == '.') {
        const std::size_t fractionEnd = skipDigits(view, at + 1);
        fractionDigits = fractionEnd - (at + 1);
        at = fractionEnd;
    }
    if (integerEnd == mantissaStart && fractionDigits == 0) {
        return {0, 0};
    }
    // The power of ten of the first significant digit, as the digits alone place it (a number
    // of zeros only is never out of range).
    const auto first = static_cast<std::int64_t>(view.find_first_not_of("0.", mantissaStart));
    const auto point = static_cast<std::int64_t>(integerEnd);
    std::int64_t magnitude = first < point ? point - first - 1 : point - first;
    if (at < view.size() && (view[at] == 'e' || view[at] == 'E')) {
        std::size_t exponent = at + 1;
        const bool exponentNegative = exponent < view.size() && view[exponent] == '-';
        if (exponent < view.size() && (view[exponent] == '+' || view[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentEnd = skipDigits(view, exponent);
        if (exponentEnd > exponent) {
            // Far beyond what a double holds either way: the sign of the sum is all that counts.
            constexpr std::int64_t kFarBeyond = std::int64_t{1} << 40;
            std::int64_t power = 0;
            for (std::size_t k = exponent; k < exponentEnd; ++k) {
                power = std::min(power * 10 + (view[k] - '0'), kFarBeyond);
            }
            magnitude += exponentNegative ? -power : power;
            at = exponentEnd;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(view.data() + mantissaStart, view.data() + at, value);
    if (error == std::errc::result_out_of_range) {
        // Out of range is too large or too small, as the power of the first digit says.
        value = magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return {negative ? -value : value, at};
}

}  // namespace

double leadingDecimalNumber(std::string_view text) {
    return readLeadingDecimal(withoutBlanks(text)).value;
}

double enteredValue(std::string_view text) {
    return isHexadecimalForm(text) ? HexToNumber(text.substr(2)) : leadingDecimalNumber(text);
}

char16_t filterValueKey(std::string_view text, char16_t key) {
    if ((key >= u'0' && key <= u'9') || key == kBackspace) {
        return key;
    }
    if (key == u'x' || key == u'X') {
        return text.starts_with('0') ? u'x' : kDropped;
    }
    if (key >= u'a' && key <= u'f') {
        return isHexadecimalForm(text) ? static_cast<char16_t>(key - 32) : kDropped;
    }
    if (key >= u'A' && key <= u'F') {
        return isHexadecimalForm(text) ? key : kDropped;
    }
    return kDropped;
}

CheckedValue checkValue(std::string_view text, std::int16_t dataSize, std::int16_t dataType) {
    CheckedValue checked{std::string(text)};
    const auto range = valueRange(dataSize, dataType);
    if (!range) {
        return checked;
    }
    if (isHexadecimalForm(text)) {
        const std::size_t longest = 2 + 2 * static_cast<std::size_t>(dataSize);
        checked.text.resize(prefixBytes(text, longest));
    } else {
        const double value = leadingDecimalNumber(text);
        if (value > range->highest) {
            checked.text = boundText(range->highest);
            checked.beep = true;
        } else if (value < range->lowest) {
            checked.text = boundText(range->lowest);
            checked.beep = true;
        }
    }
    checked.changed = checked.text != text;
    return checked;
}

std::size_t enteredValueLength(std::string_view text) {
    if (isHexadecimalForm(text)) {
        const bool allDigits = text.find_first_not_of("0123456789ABCDEFabcdef", 2) == text.npos;
        return allDigits && text.size() > 2 ? text.size() : 0;
    }
    const std::size_t used = readLeadingDecimal(withoutBlanks(text)).length;
    if (used == 0) {
        return 0;
    }
    // Back from the text without blanks to the text as typed, and on over the blanks after the
    // number, which are skipped rather than ignored.
    std::size_t at = 0;
    for (std::size_t kept = 0; kept < used; ++at) {
        kept += isBlank(text[at]) ? 0 : 1;
    }
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace trovelight
