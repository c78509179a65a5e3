// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trovelight {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Reason = EncodingRefusal::Reason;

constexpr std::int16_t kWhole = NumberKind::kWholeNumber;
constexpr std::int16_t kFloat = NumberKind::kFloatingPoint;
constexpr std::int16_t kLittle = ByteOrder::kLittleEndian;
constexpr std::int16_t kBig = ByteOrder::kBigEndian;
constexpr std::int16_t kUnsigned = DataType::kUnsigned;
constexpr std::int16_t kSigned = DataType::kSigned;

struct EncodedCase {
    const char* name;
    const char* text;
    ValueLayout layout;
    Bytes bytes;
};

class EncodesValue : public ::testing::TestWithParam<EncodedCase> {};

TEST_P(EncodesValue, IntoTheBytesTheSavegameHolds) {
    const EncodedCase& c = GetParam();
    const auto encoded = encodeValue(c.text, c.layout);
    ASSERT_TRUE(std::holds_alternative<Bytes>(encoded))
        << "refused: " << static_cast<int>(std::get<EncodingRefusal>(encoded).reason);
    EXPECT_EQ(std::get<Bytes>(encoded), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodesValue,
    ::testing::Values(
        EncodedCase{"OneByte", "200", {1, kUnsigned, kWhole, kLittle}, {0xC8}},
        EncodedCase{"OneByteSignedNegative", "-1", {1, kSigned, kWhole, kLittle}, {0xFF}},
        EncodedCase{"OneByteSignedLowest", "-128", {1, kSigned, kWhole, kLittle}, {0x80}},
        EncodedCase{"OneByteUnsignedHighest", "255", {1, kUnsigned, kWhole, kLittle}, {0xFF}},
        EncodedCase{"OneByteIgnoresByteOrder", "0x12", {1, kUnsigned, kWhole, kBig}, {0x12}},
        EncodedCase{"TwoBytesLittleEndian", "4660", {2, kUnsigned, kWhole, kLittle}, {0x34, 0x12}},
        EncodedCase{"TwoBytesBigEndian", "4660", {2, kUnsigned, kWhole, kBig}, {0x12, 0x34}},
        EncodedCase{"TwoBytesSignedLowestBigEndian", "-32768", {2, kSigned, kWhole, kBig},
                    {0x80, 0x00}},
        EncodedCase{"ThreeBytesLittleEndian", "0x123456", {3, kUnsigned, kWhole, kLittle},
                    {0x56, 0x34, 0x12}},
        EncodedCase{"ThreeBytesBigEndian", "0x123456", {3, kUnsigned, kWhole, kBig},
                    {0x12, 0x34, 0x56}},
        EncodedCase{"ThreeBytesSignedNegative", "-2", {3, kSigned, kWhole, kLittle},
                    {0xFE, 0xFF, 0xFF}},
        EncodedCase{"FourBytesUnsignedHighest", "4294967295", {4, kUnsigned, kWhole, kLittle},
                    {0xFF, 0xFF, 0xFF, 0xFF}},
        EncodedCase{"FourBytesSignedLowestBigEndian", "-2147483648", {4, kSigned, kWhole, kBig},
                    {0x80, 0x00, 0x00, 0x00}},
        EncodedCase{"FourBytesWithPlusSign", "+16909060", {4, kSigned, kWhole, kLittle},
                    {0x04, 0x03, 0x02, 0x01}},
        EncodedCase{"EightBytesUnsignedHighest", "18446744073709551615",
                    {8, kUnsigned, kWhole, kLittle}, Bytes(8, 0xFF)},
        EncodedCase{"EightBytesAboveDoublePrecision", "1152921504606846977",
                    {8, kUnsigned, kWhole, kBig}, {0x10, 0, 0, 0, 0, 0, 0, 0x01}},
        EncodedCase{"EightBytesSignedLowest", "-9223372036854775808",
                    {8, kSigned, kWhole, kLittle}, {0, 0, 0, 0, 0, 0, 0, 0x80}},
        EncodedCase{"EightBytesSignedHighestBigEndian", "9223372036854775807",
                    {8, kSigned, kWhole, kBig}, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        EncodedCase{"HexIsTheBitPatternOfASignedValue", "0xFF", {1, kSigned, kWhole, kLittle},
                    {0xFF}},
        EncodedCase{"HexTakesLowerCaseDigitsAndLeadingZeros", "0x00ab", {1, kUnsigned, kWhole,
                    kLittle}, {0xAB}},
        EncodedCase{"EightBytesHex", "0x0102030405060708", {8, kUnsigned, kWhole, kLittle},
                    {8, 7, 6, 5, 4, 3, 2, 1}},
        EncodedCase{"MinusZero", "-0", {2, kUnsigned, kWhole, kLittle}, {0, 0}},
        EncodedCase{"BlanksAround", " \t42 ", {1, kUnsigned, kWhole, kLittle}, {42}},
        EncodedCase{"SingleLittleEndian", "1.5", {4, kSigned, kFloat, kLittle},
                    {0x00, 0x00, 0xC0, 0x3F}},
        EncodedCase{"SingleBigEndian", "-2", {4, kUnsigned, kFloat, kBig}, {0xC0, 0x00, 0x00, 0x00}},
        EncodedCase{"SingleRoundsToNearest", "0.1", {4, kUnsigned, kFloat, kBig},
                    {0x3D, 0xCC, 0xCC, 0xCD}},
        EncodedCase{"SingleLargest", "3.4028235e38", {4, kUnsigned, kFloat, kBig},
                    {0x7F, 0x7F, 0xFF, 0xFF}},
        EncodedCase{"SingleSmallestSubnormal", "1.4e-45", {4, kUnsigned, kFloat, kBig},
                    {0x00, 0x00, 0x00, 0x01}},
        EncodedCase{"SingleNegativeZero", "-0.0", {4, kUnsigned, kFloat, kBig}, {0x80, 0, 0, 0}},
        EncodedCase{"SingleExponentAndPlusSign", "+2.5E+1", {4, kUnsigned, kFloat, kBig},
                    {0x41, 0xC8, 0x00, 0x00}},
        EncodedCase{"SingleWholeNumber", "100", {4, kUnsigned, kFloat, kLittle},
                    {0x00, 0x00, 0xC8, 0x42}},
        EncodedCase{"DoubleLittleEndian", "1.5", {8, kUnsigned, kFloat, kLittle},
                    {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        EncodedCase{"DoubleBigEndian", "-1e-3", {8, kUnsigned, kFloat, kBig},
                    {0xBF, 0x50, 0x62, 0x4D, 0xD2, 0xF1, 0xA9, 0xFC}},
        EncodedCase{"DoubleLargest", "1.7976931348623157e308", {8, kUnsigned, kFloat, kBig},
                    {0x7F, 0xEF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        EncodedCase{"DoubleFractionWithoutDigitsAround", ".5", {8, kUnsigned, kFloat, kBig},
                    {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefusedCase {
    const char* name;
    const char* text;
    ValueLayout layout;
    EncodingRefusal refusal;
};

class RefusesValue : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesValue, WithTheReasonAndNeverCutsIt) {
    const RefusedCase& c = GetParam();
    const auto encoded = encodeValue(c.text, c.layout);
    ASSERT_TRUE(std::holds_alternative<EncodingRefusal>(encoded));
    EXPECT_EQ(std::get<EncodingRefusal>(encoded), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesValue,
    ::testing::Values(
        RefusedCase{"OneByteAbove", "256", {1, kUnsigned, kWhole, kLittle},
                    {Reason::OutOfRange, "0", "255"}},
        RefusedCase{"OneByteUnsignedNegative", "-1", {1, kUnsigned, kWhole, kLittle},
                    {Reason::OutOfRange, "0", "255"}},
        RefusedCase{"OneByteSignedAbove", "128", {1, kSigned, kWhole, kLittle},
                    {Reason::OutOfRange, "-128", "127"}},
        RefusedCase{"OneByteSignedBelow", "-129", {1, kSigned, kWhole, kLittle},
                    {Reason::OutOfRange, "-128", "127"}},
        RefusedCase{"TwoBytesAbove", "65536", {2, kUnsigned, kWhole, kBig},
                    {Reason::OutOfRange, "0", "65535"}},
        RefusedCase{"ThreeBytesSignedBelow", "-8388609", {3, kSigned, kWhole, kLittle},
                    {Reason::OutOfRange, "-8388608", "8388607"}},
        RefusedCase{"FourBytesAbove", "4294967296", {4, kUnsigned, kWhole, kLittle},
                    {Reason::OutOfRange, "0", "4294967295"}},
        RefusedCase{"FourBytesSignedAbove", "2147483648", {4, kSigned, kWhole, kLittle},
                    {Reason::OutOfRange, "-2147483648", "2147483647"}},
        RefusedCase{"EightBytesAbove", "18446744073709551616", {8, kUnsigned, kWhole, kLittle},
                    {Reason::OutOfRange, "0", "18446744073709551615"}},
        RefusedCase{"EightBytesSignedBelow", "-9223372036854775809", {8, kSigned, kWhole, kLittle},
                    {Reason::OutOfRange, "-9223372036854775808", "9223372036854775807"}},
        RefusedCase{"ManyDigits", "123456789012345678901234567890", {4, kSigned, kWhole, kLittle},
                    {Reason::OutOfRange, "-2147483648", "2147483647"}},
        RefusedCase{"HexAboveOneByte", "0x100", {1, kSigned, kWhole, kLittle},
                    {Reason::OutOfRange, "0x00", "0xFF"}},
        RefusedCase{"HexAboveThreeBytes", "0x1000000", {3, kUnsigned, kWhole, kLittle},
                    {Reason::OutOfRange, "0x000000", "0xFFFFFF"}},
        RefusedCase{"HexAboveEightBytes", "0x10000000000000000", {8, kUnsigned, kWhole, kLittle},
                    {Reason::OutOfRange, "0x0000000000000000", "0xFFFFFFFFFFFFFFFF"}},
        RefusedCase{"Empty", "", {1, kUnsigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"BlanksOnly", "  ", {4, kUnsigned, kFloat, kLittle}, {Reason::NotANumber}},
        RefusedCase{"Letters", "abc", {1, kUnsigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"TrailingLetters", "12abc", {1, kUnsigned, kWhole, kLittle},
                    {Reason::NotANumber}},
        RefusedCase{"SignAlone", "-", {2, kSigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"TwoSigns", "--5", {2, kSigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"BlankInside", "1 2", {2, kSigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"PrefixAlone", "0x", {1, kUnsigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"UpperCaseX", "0X1F", {1, kUnsigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"SignedHex", "-0x1", {1, kSigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"BadHexDigit", "0x1G", {1, kUnsigned, kWhole, kLittle}, {Reason::NotANumber}},
        RefusedCase{"Fraction", "12.5", {1, kUnsigned, kWhole, kLittle},
                    {Reason::NotAWholeNumber}},
        RefusedCase{"ZeroFraction", "12.0", {1, kUnsigned, kWhole, kLittle},
                    {Reason::NotAWholeNumber}},
        RefusedCase{"Exponent", "1e2", {4, kSigned, kWhole, kLittle}, {Reason::NotAWholeNumber}},
        RefusedCase{"Infinity", "inf", {4, kUnsigned, kFloat, kLittle}, {Reason::NotANumber}},
        RefusedCase{"NaN", "nan", {8, kUnsigned, kFloat, kLittle}, {Reason::NotANumber}},
        RefusedCase{"ExponentWithoutDigits", "1e", {4, kUnsigned, kFloat, kLittle},
                    {Reason::NotANumber}},
        RefusedCase{"DecimalComma", "1,5", {4, kUnsigned, kFloat, kLittle}, {Reason::NotANumber}},
        RefusedCase{"HexForASingle", "0x3F800000", {4, kUnsigned, kFloat, kLittle},
                    {Reason::HexadecimalFloatingPoint}},
        RefusedCase{"SingleTooLarge", "3.5e38", {4, kUnsigned, kFloat, kLittle},
                    {Reason::BeyondFloatingPoint, "-3.4028235e+38", "3.4028235e+38"}},
        RefusedCase{"SingleTooCloseToZero", "-1e-46", {4, kUnsigned, kFloat, kLittle},
                    {Reason::BeyondFloatingPoint, "-3.4028235e+38", "3.4028235e+38"}},
        RefusedCase{"DoubleTooLarge", "1e309", {8, kUnsigned, kFloat, kLittle},
                    {Reason::BeyondFloatingPoint, "-1.7976931348623157e+308",
                     "1.7976931348623157e+308"}},
        RefusedCase{"DoubleTooCloseToZero", "1e-400", {8, kUnsigned, kFloat, kLittle},
                    {Reason::BeyondFloatingPoint, "-1.7976931348623157e+308",
                     "1.7976931348623157e+308"}},
        RefusedCase{"FloatOfTwoBytes", "1", {2, kUnsigned, kFloat, kLittle},
                    {Reason::NoSuchLayout}},
        RefusedCase{"WholeOfFiveBytes", "1", {5, kUnsigned, kWhole, kLittle},
                    {Reason::NoSuchLayout}},
        RefusedCase{"UnknownKind", "1", {4, kUnsigned, 2, kLittle}, {Reason::NoSuchLayout}},
        RefusedCase{"UnknownByteOrder", "1", {4, kUnsigned, kWhole, 2}, {Reason::NoSuchLayout}}),
    [](const auto& row) { return std::string(row.param.name); });

// Every value of two bytes, signed below 0 and unsigned from 0, in either byte order.
TEST(EncodeValue, EveryTwoByteValueGivesItsPattern) {
    for (const std::int16_t order : {kLittle, kBig}) {
        for (std::int32_t value = -32768; value <= 65535; ++value) {
            const std::int16_t type = value < 0 ? kSigned : kUnsigned;
            const auto pattern = static_cast<std::uint16_t>(value);
            const Bytes expected = order == kLittle ? Bytes{static_cast<std::uint8_t>(pattern),
                                                            static_cast<std::uint8_t>(pattern >> 8)}
                                                    : Bytes{static_cast<std::uint8_t>(pattern >> 8),
                                                            static_cast<std::uint8_t>(pattern)};
            const auto decimal = encodeValue(std::to_string(value), {2, type, kWhole, order});
            ASSERT_EQ(std::get<Bytes>(decimal), expected) << value;
        }
    }
}

}  // namespace
}  // namespace trovelight
