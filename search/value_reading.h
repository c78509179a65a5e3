// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "search/search_state.h"
#include "search/snapshot.h"

namespace trovelight {

// Whether values of this size are read: 1 to 4 bytes, and 8. Values of other sizes are all 0.
bool isReadSize(std::int16_t size);

// How the bytes of a value make a number: the codes of the search settings that shape it.
// Floating point applies at four bytes (IEEE 754 single) and eight (double); at any other size
// the bytes hold a whole number. Unknown codes read as the defaults: unsigned, whole,
// little-endian.
struct ValueShape {
    std::int16_t dataSize = DataSize::kOneByte;
    std::int16_t dataType = DataType::kUnsigned;
    std::int16_t numberKind = NumberKind::kWholeNumber;
    std::int16_t byteOrder = ByteOrder::kLittleEndian;

    bool isFloatingPoint() const;
    bool isSigned() const;
};

// The shape of the state's values at `dataSize` bytes.
ValueShape valueShape(const SearchState& state, std::int16_t dataSize);

// The `size` bytes at `position` (counted from 1) as one unsigned number, the byte order
// undone: a whole number's bits, or a floating value's IEEE 754 pattern. Bytes past the end of
// the file count as 0; sizes other than 1 to 4 and 8 give 0. Goes through hexadecimal text on
// purpose: this is the definition of a value that the fast reader below is held to.
std::uint64_t readValueBits(const Snapshot& image, std::int32_t position, std::int16_t size,
                            std::int16_t byteOrder);

// The number that the bits of a value stand for. A long double holds every whole number of up
// to eight bytes and every single and double exactly, so values of every kind compare as real
// numbers without rounding.
long double valueOfBits(std::uint64_t bits, const ValueShape& shape);

// The value of `size` bytes at `position` (counted from 1, inside the snapshot) as the state's
// settings read it: its signedness, number kind and byte order.
long double ReadCurrentValue(const SearchState& state, std::int32_t position, std::int16_t size);
long double ReadPreviousValue(const SearchState& state, std::int32_t position, std::int16_t size);

// Two hexadecimal digits per byte, bytes in file order: the unsigned number they form.
double LittleEndianHexToNumber(std::string_view text);
// Hexadecimal digits, most significant first; 0 for an empty text or any other character.
double HexToNumber(std::string_view text);
// Upper-case digits without leading zeros for a whole number 0 .. 4294967295.
std::string NumberToHex(double number);
// Upper-case digits without leading zeros, for every eight-byte pattern.
std::string bitsToHex(std::uint64_t bits);

// The same value as the readers, straight from the bytes, for widths of 1 to 8 bytes in either
// byte order. Reads eight bytes from `bytes`, which must be followed by the snapshot's zero
// padding. Width 0 stands for any size outside 1 to 4 and 8, whose values are all 0.
template <int Width, bool Signed, bool BigEndian = false>
inline std::conditional_t<Signed, std::int64_t, std::uint64_t> loadValue(
    const std::uint8_t* bytes) {
    if constexpr (Width == 0) {
        return 0;
    } else {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        if constexpr (std::endian::native == std::endian::big) {
            word = __builtin_bswap64(word);
        }
        if constexpr (BigEndian) {
            // The first byte is the most significant.
            word = __builtin_bswap64(word) >> (64 - 8 * Width);
        } else if constexpr (Width < 8) {
            word &= (std::uint64_t{1} << (8 * Width)) - 1;
        }
        if constexpr (Signed) {
            constexpr int kUnusedBits = 64 - 8 * Width;
            return static_cast<std::int64_t>(word << kUnusedBits) >> kUnusedBits;
        } else {
            return word;
        }
    }
}

// The value at a position of a snapshot by the codes of the search settings.
std::int64_t valueAt(const Snapshot& snapshot, std::int32_t position, std::int16_t dataSize,
                     std::int16_t dataType);

}  // namespace trovelight
