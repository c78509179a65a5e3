// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trovelight {

// The rules of the value box, shared by the window and the command line. A value is typed in
// decimal, or in hexadecimal after the prefix "0x" (lower-case x only).

// The lowest and highest decimal value of a data size and type (unsigned for type 0, signed for
// any other); none for a size outside 1 to 4.
struct ValueRange {
    double lowest;
    double highest;
};
std::optional<ValueRange> valueRange(std::int16_t dataSize, std::int16_t dataType);

bool isHexadecimalForm(std::string_view text);

// The leading decimal number of a text: blanks, tabs and line feeds are ignored, then an
// optional sign, digits, an optional fraction and an optional exponent are read up to the first
// character that cannot continue the number. A text without a leading number gives 0.
double leadingDecimalNumber(std::string_view text);

// The number a search compares with: the hexadecimal digits after "0x", or the leading decimal
// number.
double enteredValue(std::string_view text);

// Decides a character typed into the value box, from the text before the key is applied: the
// character to insert (hexadecimal letters turned upper case, X turned lower case), or 0 to drop
// it. `key` is a UTF-16 code unit.
char16_t filterValueKey(std::string_view text, char16_t key);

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

}  // namespace trovelight
