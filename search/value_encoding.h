// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/search_state.h"
#include "search/setting_codes.h"

namespace trovelight {

// How a value lies in the savegame: the codes of the search settings.
struct ValueLayout {
    std::int16_t dataSize = DataSize::kOneByte;
    std::int16_t dataType = DataType::kUnsigned;
    std::int16_t numberKind = NumberKind::kWholeNumber;
    std::int16_t byteOrder = ByteOrder::kLittleEndian;
};

inline ValueLayout valueLayoutOf(const SearchState& state) {
    return {state.dataSize, state.dataType, state.numberKind, state.byteOrder};
}

// Why a typed value cannot be written as it stands. Nothing is ever cut or rounded into range.
struct EncodingRefusal {
    enum class Reason {
        // Not a number of the forms the layout takes (an empty text included).
        NotANumber,
        // A fraction or an exponent where a whole number is wanted.
        NotAWholeNumber,
        // Hexadecimal text where a floating-point number is wanted.
        HexadecimalFloatingPoint,
        // A whole number outside the range of the size and signedness.
        OutOfRange,
        // A floating-point value too large to be held, or so close to 0 that it would become 0.
        BeyondFloatingPoint,
        // No value has this size and kind (a floating-point number of 2 bytes, a size of 5).
        NoSuchLayout,
    };
    Reason reason;
    // For OutOfRange and BeyondFloatingPoint, the lowest and highest value the layout holds,
    // written in the form of the typed text (decimal, or "0x" and two digits per byte).
    std::string lowest{};
    std::string highest{};

    friend bool operator==(const EncodingRefusal&, const EncodingRefusal&) = default;
};

// The bytes of a typed value as the savegame holds it. A whole number is typed in decimal with
// an optional sign, or in hexadecimal after "0x", which gives the bit pattern (so 0xFF is -1 in
// one signed byte); a floating-point number in decimal with an optional fraction and exponent.
// Blanks around the text are ignored.
std::variant<std::vector<std::uint8_t>, EncodingRefusal> encodeValue(std::string_view text,
                                                                     const ValueLayout& layout);

}  // namespace trovelight
