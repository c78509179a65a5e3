// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_entry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "search/setting_codes.h"
#include "search/value_reading.h"

namespace trovelight {
namespace {

constexpr char16_t kBackspace = 8;
constexpr std::string_view kHexadecimalDigits = "0123456789ABCDEFabcdef";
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

// Where the parts of a decimal number at the start of a text lie: an optional sign, digits with
// an optional fraction, an optional exponent. None when the text starts with no digit.
struct DecimalParts {
    bool negative = false;
    std::size_t mantissaStart = 0;
    // Where the digits before the point end, and those after it.
    std::size_t integerEnd = 0;
    std::size_t fractionEnd = 0;
    // The exponent; far beyond what any value holds either way, only its sign counts.
    std::int64_t power = 0;
    std::size_t end = 0;
};

std::optional<DecimalParts> leadingDecimalParts(std::string_view view) {
    DecimalParts parts;
    std::size_t at = 0;
    if (at < view.size() && (view[at] == '+' || view[at] == '-')) {
        parts.negative = view[at] == '-';
        ++at;
    }
    parts.mantissaStart = at;
    parts.integerEnd = skipDigits(view, at);
    parts.fractionEnd = parts.integerEnd;
    at = parts.integerEnd;
    if (at < view.size() && view[at] == '.') {
        parts.fractionEnd = skipDigits(view, at + 1);
        at = parts.fractionEnd;
    }
    if (parts.integerEnd == parts.mantissaStart && parts.fractionEnd <= parts.integerEnd + 1) {
        return std::nullopt;
    }
    if (at < view.size() && (view[at] == 'e' || view[at] == 'E')) {
        std::size_t exponent = at + 1;
        const bool exponentNegative = exponent < view.size() && view[exponent] == '-';
        if (exponent < view.size() && (view[exponent] == '+' || view[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentEnd = skipDigits(view, exponent);
        if (exponentEnd > exponent) {
            constexpr std::int64_t kFarBeyond = std::int64_t{1} << 40;
            for (std::size_t k = exponent; k < exponentEnd; ++k) {
                parts.power = std::min(parts.power * 10 + (view[k] - '0'), kFarBeyond);
            }
            parts.power = exponentNegative ? -parts.power : parts.power;
            at = exponentEnd;
        }
    }
    parts.end = at;
    return parts;
}

// Any number with its first digit beyond 10^kBeyond lies beyond every value and every bound
// of a double (10^308), and one whose first digit lies below 10^-kBeyond rounds like every
// other such: both are held as one number of their side.
constexpr std::int64_t kBeyond = 400;

ExactNumber exactNumber(bool negative, std::string_view digits, std::int64_t exponent) {
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string_view significant = digits.substr(first);
    ExactNumber number{negative, {significant.begin(), significant.end()}, 0};
    if (number.isZero()) {
        number.negative = false;
        number.exponent =
            static_cast<std::int32_t>(std::clamp(exponent, -kBeyond - 1, std::int64_t{0}));
        return number;
    }
    const std::int64_t magnitude = std::ssize(number.digits) + exponent;
    if (magnitude > kBeyond || magnitude < -kBeyond) {
        number.digits = {'1'};
        exponent = magnitude > 0 ? kBeyond : -kBeyond - 1;
    }
    number.exponent = static_cast<std::int32_t>(exponent);
    return number;
}

ExactNumber exactNumber(std::string_view view, const DecimalParts& parts) {
    std::string digits(view.substr(parts.mantissaStart, parts.integerEnd - parts.mantissaStart));
    const std::size_t fractionStart = std::min(parts.integerEnd + 1, parts.fractionEnd);
    digits += view.substr(fractionStart, parts.fractionEnd - fractionStart);
    return exactNumber(parts.negative, digits,
                       parts.power - static_cast<std::int64_t>(parts.fractionEnd - fractionStart));
}

// The hexadecimal digits of a text (0 when it holds any other character, as HexToNumber reads
// them); above 2^64 - 1, 2^64.
ExactNumber exactHexadecimal(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (end != text.data() + text.size() || error == std::errc::invalid_argument) {
        return {};
    }
    const std::string digits =
        error == std::errc::result_out_of_range ? "18446744073709551616" : std::to_string(value);
    return exactNumber(false, digits, 0);
}

// Every digit of a finite double, as a number.
ExactNumber exactValue(double value) {
    // A double has at most 767 significant decimal digits.
    char text[832];
    const auto written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::scientific, 800);
    const std::string_view view(std::begin(text), written.ptr);
    return exactNumber(view, *leadingDecimalParts(view));
}

// `digits` plus or minus 5 (in the unit of its last digit), where the result is not negative.
std::string plusFive(std::string digits, bool minus) {
    int carry = 5;
    for (auto it = digits.rbegin(); it != digits.rend() && carry != 0; ++it) {
        const int sum = (*it - '0') + (minus ? -carry : carry);
        carry = sum < 0 || sum > 9 ? 1 : 0;
        *it = static_cast<char>('0' + (sum + 10) % 10);
    }
    if (carry != 0) {
        digits.insert(digits.begin(), '1');
    }
    return digits;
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

double leadingDecimalNumber(std::string_view text) {
    const std::string number = withoutBlanks(text);
    const std::string_view view = number;
    const auto parts = leadingDecimalParts(view);
    if (!parts) {
        return 0;
    }
    // The power of ten of the first significant digit, as the digits alone place it (a number
    // of zeros only is never out of range), then as the exponent moves it.
    const auto first =
        static_cast<std::int64_t>(view.find_first_not_of("0.", parts->mantissaStart));
    const auto point = static_cast<std::int64_t>(parts->integerEnd);
    const std::int64_t magnitude =
        (first < point ? point - first - 1 : point - first) + parts->power;
    double value = 0;
    const auto [end, error] =
        std::from_chars(view.data() + parts->mantissaStart, view.data() + parts->end, value);
    if (error == std::errc::result_out_of_range) {
        // Out of range is too large or too small, as the power of the first digit says.
        value = magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return parts->negative ? -value : value;
}

double enteredValue(std::string_view text) {
    return isHexadecimalForm(text) ? HexToNumber(text.substr(2)) : leadingDecimalNumber(text);
}

std::optional<ExactNumber> valueOfKind(std::string_view text, std::int16_t numberKind) {
    if (numberKind == NumberKind::kFloatingPoint) {
        const auto parts = leadingDecimalParts(text);
        if (!parts || parts->end != text.size()) {
            return std::nullopt;
        }
        return exactNumber(text, *parts);
    }
    if (isHexadecimalForm(text)) {
        return exactHexadecimal(text.substr(2));
    }
    const std::string number = withoutBlanks(text);
    const auto parts = leadingDecimalParts(number);
    return parts ? exactNumber(number, *parts) : ExactNumber{};
}

std::optional<ExactNumber> changeAmount(std::string_view text, std::int16_t numberKind) {
    if (numberKind == NumberKind::kFloatingPoint) {
        return text.starts_with('-') ? std::nullopt : valueOfKind(text, numberKind);
    }
    if (isHexadecimalForm(text)) {
        if (text.size() == 2 || text.find_first_not_of(kHexadecimalDigits, 2) != text.npos) {
            return std::nullopt;
        }
        return exactHexadecimal(text.substr(2));
    }
    if (text.empty() || !std::ranges::all_of(text, isDigit)) {
        return std::nullopt;
    }
    return exactNumber(false, text, 0);
}

int compareNumbers(const ExactNumber& a, const ExactNumber& b) {
    const auto signOf = [](const ExactNumber& n) { return n.isZero() ? 0 : n.negative ? -1 : 1; };
    const int sign = signOf(a);
    if (sign != signOf(b)) {
        return sign < signOf(b) ? -1 : 1;
    }
    // Same sign: compare the magnitudes, then the digits, and turn the answer for negatives.
    const std::int64_t magnitudeA = std::ssize(a.digits) + a.exponent;
    const std::int64_t magnitudeB = std::ssize(b.digits) + b.exponent;
    if (magnitudeA != magnitudeB) {
        return magnitudeA < magnitudeB ? -sign : sign;
    }
    for (std::size_t k = 0; k < std::max(a.digits.size(), b.digits.size()); ++k) {
        const char digitA = k < a.digits.size() ? a.digits[k] : '0';
        const char digitB = k < b.digits.size() ? b.digits[k] : '0';
        if (digitA != digitB) {
            return digitA < digitB ? -sign : sign;
        }
    }
    return 0;
}

RoundingInterval roundingInterval(const ExactNumber& n) {
    // Half a unit of the last decimal place is 5 in the place after it.
    const std::int64_t places = std::max(0, -n.exponent);
    const std::int64_t halfExponent = -places - 1;
    if (n.isZero()) {
        return {{true, {'5'}, static_cast<std::int32_t>(halfExponent)},
                {false, {'5'}, static_cast<std::int32_t>(halfExponent)},
                false,
                false};
    }
    const std::string scaled =
        std::string(n.digits.begin(), n.digits.end()) +
        std::string(static_cast<std::size_t>(n.exponent - halfExponent), '0');
    const ExactNumber away = exactNumber(n.negative, plusFive(scaled, false), halfExponent);
    const ExactNumber toward = exactNumber(n.negative, plusFive(scaled, true), halfExponent);
    // Halves round away from zero: the end nearer zero is kept.
    return n.negative ? RoundingInterval{away, toward, false, true}
                      : RoundingInterval{toward, away, true, false};
}

template <typename Floating>
std::pair<Floating, Floating> enclosingValues(const ExactNumber& n) {
    constexpr Floating kInfinity = std::numeric_limits<Floating>::infinity();
    const std::string digits = n.isZero() ? "0" : std::string(n.digits.begin(), n.digits.end());
    const std::string text = digits + 'e' + std::to_string(n.exponent);
    Floating nearest = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), nearest);
    if (error == std::errc::result_out_of_range) {
        // Rounded to an infinity or to zero.
        nearest = std::ssize(n.digits) + n.exponent > 0 ? kInfinity : 0;
    }
    nearest = n.negative ? -nearest : nearest;
    const int order =
        std::isinf(nearest) ? (nearest > 0 ? 1 : -1) : compareNumbers(exactValue(nearest), n);
    if (order == 0) {
        return {nearest, nearest};
    }
    return order > 0 ? std::pair{std::nextafter(nearest, -kInfinity), nearest}
                     : std::pair{nearest, std::nextafter(nearest, kInfinity)};
}

template std::pair<float, float> enclosingValues<float>(const ExactNumber& n);
template std::pair<double, double> enclosingValues<double>(const ExactNumber& n);

std::pair<Int128, Int128> floorAndCeiling(const ExactNumber& n) {
    const std::int64_t magnitude = std::ssize(n.digits) + n.exponent;
    if (magnitude > 21) {
        const Int128 far = n.negative ? -(Int128{1} << 70) : Int128{1} << 70;
        return {far, far};
    }
    Int128 whole = 0;
    bool fraction = false;
    for (std::int64_t k = 0; k < std::max(magnitude, std::ssize(n.digits)); ++k) {
        const int digit =
            k < std::ssize(n.digits) ? n.digits[static_cast<std::size_t>(k)] - '0' : 0;
        if (k < magnitude) {
            whole = whole * 10 + digit;
        } else {
            fraction = fraction || digit != 0;
        }
    }
    if (n.negative) {
        return {-whole - fraction, -whole};
    }
    return {whole, whole + fraction};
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

char16_t filterNewValueKey(std::string_view text, char16_t key) {
    const bool exponent = (key == u'e' || key == u'E') && !isHexadecimalForm(text);
    if (key == u'-' || key == u'+' || key == u'.' || exponent) {
        return key;
    }
    return filterValueKey(text, key);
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
    const std::string number = withoutBlanks(text);
    const auto parts = leadingDecimalParts(number);
    if (!parts) {
        return 0;
    }
    const std::size_t used = parts->end;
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

EnteredValueReading readEnteredValue(std::string_view text, std::int16_t dataSize,
                                     std::int16_t dataType, std::int16_t numberKind) {
    EnteredValueReading reading{numberKind == NumberKind::kFloatingPoint
                                    ? CheckedValue{std::string(text)}
                                    : checkValue(text, dataSize, dataType),
                                std::nullopt};
    const std::string& checked = reading.checked.text;
    if (enteredValueLength(checked) != checked.size()) {
        // Adding 0 reads "-" (an ignored sign) as 0 rather than -0.
        reading.readAs = enteredValue(checked) + 0.0;
    }
    return reading;
}

bool isHexadecimalWithoutPrefix(std::string_view text) {
    return !text.empty() && text.find_first_not_of(kHexadecimalDigits) == text.npos &&
           text.find_first_not_of("0123456789") != text.npos;
}

}  // namespace trovelight
