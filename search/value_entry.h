// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trovelight {

// The rules of the value box, shared by the window and the command line. A value is typed in
// decimal, or in hexadecimal after the prefix "0x" (lower-case x only).

// The lowest and highest decimal value of a data size and type (unsigned for type 0, signed for
// any other); none for a size outside 1 to 4.
struct ValueRange {
    double lowest;
    double highest;
};
[[nodiscard]] std::optional<ValueRange> valueRange(std::int16_t dataSize, std::int16_t dataType);

bool isHexadecimalForm(std::string_view text);

// The leading decimal number of a text: blanks, tabs and line feeds are ignored, then an
// optional sign, digits, an optional fraction and an optional exponent are read up to the first
// character that cannot continue the number. A text without a leading number gives 0.
double leadingDecimalNumber(std::string_view text);

// The number a search compares with: the hexadecimal digits after "0x", or the leading decimal
// number.
double enteredValue(std::string_view text);

// ---- Exact numbers, for eight-byte and floating-point values ----

// A number as typed, held exactly: a double holds neither every eight-byte whole number nor the
// decimal places a number was typed with, and a floating-point value is compared at those.
struct ExactNumber {
    bool negative = false;  // never set for zero
    // Decimal digits ('0' to '9'), most significant first, without leading zeros; none for
    // zero. (A vector: GCC 12 warns wrongly of strings in tables of designated initializers.)
    std::vector<char> digits;
    // The power of ten of the last digit: "1.50" is 150 x 10^-2, "1.25e3" 125 x 10^1.
    std::int32_t exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// Whether a text is a value of a kind (NumberKind) as the command line takes it, and the number
// it stands for. Whole numbers take every text, by the rules above (hexadecimal after "0x", else
// the leading decimal number; a number beyond every eight-byte value is held as 2^64).
// Floating-point values take only a whole decimal number with an optional fraction and exponent
// ("120", "99.5", "-1.25e3"); hexadecimal is refused.
[[nodiscard]] std::optional<ExactNumber> valueOfKind(std::string_view text,
                                                     std::int16_t numberKind);

// The N of a change by N: for whole numbers decimal digits, or hexadecimal ones after "0x"; for
// floating-point values a decimal number as above. Never negative.
[[nodiscard]] std::optional<ExactNumber> changeAmount(std::string_view text,
                                                      std::int16_t numberKind);

// Below (-1), equal to (0) or above (1).
int compareNumbers(const ExactNumber& a, const ExactNumber& b);

// The numbers that round to `n` at its own decimal places (as many as the number has after the
// point written out without exponent: "1.25" two, "100" and "1.25e3" none), rounding half away
// from zero: "100" keeps 99.5 up to 100.5 without it, "-100" keeps -100.5 without it up to
// -99.5, "0" keeps -0.5 to 0.5 without either.
struct RoundingInterval {
    ExactNumber low;
    ExactNumber high;
    bool lowIncluded = false;
    bool highIncluded = false;
};
RoundingInterval roundingInterval(const ExactNumber& n);

// The largest value of a floating-point type (float or double) at or below `n`, and the
// smallest at or above; the same value twice when the type holds `n`. Beyond the type's range
// an infinity stands on the far side.
template <typename Floating>
std::pair<Floating, Floating> enclosingValues(const ExactNumber& n);

// The whole numbers at or below and at or above `n`. Beyond 10^21 both are +-2^70: far outside
// every eight-byte value, which is all a comparison with them needs.
__extension__ typedef __int128 Int128;
std::pair<Int128, Int128> floorAndCeiling(const ExactNumber& n);

// Decides a character typed into the value box, from the text before the key is applied: the
// character to insert (hexadecimal letters turned upper case, X turned lower case), or 0 to drop
// it. `key` is a UTF-16 code unit.
char16_t filterValueKey(std::string_view text, char16_t key);

// The same for the box of a value to be written into the savegame, which also takes a sign, a
// point and an exponent: that value is written as typed or refused, never read from the part of
// the text that is left once a key is dropped ("-129" must not become 129).
char16_t filterNewValueKey(std::string_view text, char16_t key);

// The value check: a decimal value outside the range of the data size and type is replaced by
// the nearest bound (with a beep), a hexadecimal text longer than "0x" and two digits per byte
// is cut (silently). Anything else stays as typed.
struct CheckedValue {
    std::string text;
    bool beep = false;
    bool changed = false;
};
CheckedValue checkValue(std::string_view text, std::int16_t dataSize, std::int16_t dataType);

// How many bytes at the start of a text enteredValue reads its number from, blanks included;
// the rest of the text is ignored. 0 when the value is 0 for want of a number: no digits, or a
// character after "0x" that is not a hexadecimal digit.
std::size_t enteredValueLength(std::string_view text);

// What a comparison with a typed value reads: the text after the value check (whole numbers
// only: a floating-point value is compared as written), and, when the comparison reads only a
// part of that text, the number it reads. The one reading of a typed value that the command
// line's `search --value` and `find` share.
struct EnteredValueReading {
    CheckedValue checked;
    std::optional<double> readAs;
};
EnteredValueReading readEnteredValue(std::string_view text, std::int16_t dataSize,
                                     std::int16_t dataType, std::int16_t numberKind);

// Hexadecimal digits, at least one of them a letter, without the "0x" that makes a text
// hexadecimal ("FF", "1a"): the user most likely meant "0x" and the text.
bool isHexadecimalWithoutPrefix(std::string_view text);

}  // namespace trovelight
