// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>

namespace trovelight {

// Codes of the six search settings. Other numbers can only arrive from stored settings;
// they stay in the fields as read and select no option button.
namespace DataSize {
inline constexpr std::int16_t kOneByte = 1;
inline constexpr std::int16_t kTwoBytes = 2;
inline constexpr std::int16_t kThreeBytes = 3;
inline constexpr std::int16_t kFourBytes = 4;
// Only the command line offers eight bytes (64-bit whole numbers, or doubles).
inline constexpr std::int16_t kEightBytes = 8;

// A size's code is its number of bytes.
inline constexpr bool isKnown(std::int16_t code) {
    return code >= kOneByte && code <= kFourBytes;
}
}  // namespace DataSize

namespace ComparisonType {
inline constexpr std::int16_t kLessThan = 0;
inline constexpr std::int16_t kGreaterThan = 1;
inline constexpr std::int16_t kLessOrEqual = 2;
inline constexpr std::int16_t kGreaterOrEqual = 3;
inline constexpr std::int16_t kEqual = 4;
inline constexpr std::int16_t kNotEqual = 5;
}  // namespace ComparisonType

namespace CompareTo {
inline constexpr std::int16_t kPreviousValue = 0;
inline constexpr std::int16_t kEnteredValue = 1;
}  // namespace CompareTo

namespace DataType {
inline constexpr std::int16_t kUnsigned = 0;
inline constexpr std::int16_t kSigned = 1;
}  // namespace DataType

// Whether the bytes of a value hold a whole number or an IEEE 754 floating-point one (single
// for four bytes, double for eight). Floating-point values ignore the data type.
namespace NumberKind {
inline constexpr std::int16_t kWholeNumber = 0;
inline constexpr std::int16_t kFloatingPoint = 1;
}  // namespace NumberKind

namespace ByteOrder {
inline constexpr std::int16_t kLittleEndian = 0;
inline constexpr std::int16_t kBigEndian = 1;
}  // namespace ByteOrder

namespace ShowAddressAs {
inline constexpr std::int16_t kDecimalFrom0 = 0;
inline constexpr std::int16_t kDecimalFrom1 = 1;
inline constexpr std::int16_t kHexadecimal = 2;
}  // namespace ShowAddressAs

namespace ShowValuesAs {
inline constexpr std::int16_t kDecimal = 0;
inline constexpr std::int16_t kHexadecimal = 1;
}  // namespace ShowValuesAs

}  // namespace trovelight
