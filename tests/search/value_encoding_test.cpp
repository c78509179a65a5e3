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

// Short local names for the setting codes, held as std::int16_t because the helpers below and the
// two-byte loop at the end take that type.
constexpr std::int16_t kWhole = NumberKind::kWholeNumber;
constexpr std::int16_t kFloat = NumberKind::kFloatingPoint;
constexpr std::int16_t kLittle = ByteOrder::kLittleEndian;
constexpr std::int16_t kBig = ByteOrder::kBigEndian;
constexpr std::int16_t kUnsigned = DataType::kUnsigned;
constexpr std::int16_t kSigned = DataType::kSigned;

// Builds the layout in the field order size, data type, number kind, byte order, with the kind
// fixed to whole number; the UnknownKind case spells out the same four fields directly.
ValueLayout whole(std::int16_t size, std::int16_t type, std::int16_t order) {
    return {size, type, kWhole, order};
}

// The data type does not count for a floating-point value.
ValueLayout floating(std::int16_t size, std::int16_t order) {
    // The kind is fixed to floating point; sizes 4 and 8 are the ones the cases below encode, and
    // FloatOfTwoBytes shows that size 2 is refused as NoSuchLayout.
    return {size, kSigned, kFloat, order};
}

// One row of the table; name becomes the gtest parameter name through the lambda at instantiation,
// so each name must be unique and made only of letters and digits.
struct EncodedCase {
    const char* name;
    const char* text;
    ValueLayout layout;
    // The exact bytes expected in the savegame, already in the layout's byte order, with the
    // lowest address first.
    Bytes bytes;
};

class EncodesValue : public ::testing::TestWithParam<EncodedCase> {};

TEST_P(EncodesValue, IntoTheBytesTheSavegameHolds) {
    const EncodedCase& c = GetParam();
    // encodeValue returns a std::variant holding either the bytes or an EncodingRefusal.
    const auto encoded = encodeValue(c.text, c.layout);
    // Stops the case before std::get<Bytes> below would throw on a refusal, and prints the
    // refusal's reason as a number.
    ASSERT_TRUE(std::holds_alternative<Bytes>(encoded))
        << "refused: " << static_cast<int>(std::get<EncodingRefusal>(encoded).reason);
    EXPECT_EQ(std::get<Bytes>(encoded), c.bytes);
}

// "4660" is 0x1234, so little-endian gives {0x34, 0x12} and big-endian {0x12, 0x34}. Negative
// values become two's complement: "-2" over three bytes is FE FF FF. "1152921504606846977" is 2^60
// + 1, which a double cannot hold, so the bytes 0x10 … 0x01 show the value never passes through a
// double. A hex entry is a bit pattern, so "0xFF" is taken for a signed byte even though 255 lies
// above 127.
const EncodedCase kEncoded[] = {
    {"OneByte", "200", whole(1, kUnsigned, kLittle), {0xC8}},
    {"OneByteSignedNegative", "-1", whole(1, kSigned, kLittle), {0xFF}},
    {"OneByteSignedLowest", "-128", whole(1, kSigned, kLittle), {0x80}},
    {"OneByteUnsignedHighest", "255", whole(1, kUnsigned, kLittle), {0xFF}},
    {"OneByteIgnoresByteOrder", "0x12", whole(1, kUnsigned, kBig), {0x12}},
    {"TwoBytesLittleEndian", "4660", whole(2, kUnsigned, kLittle), {0x34, 0x12}},
    {"TwoBytesBigEndian", "4660", whole(2, kUnsigned, kBig), {0x12, 0x34}},
    {"TwoBytesSignedLowestBigEndian", "-32768", whole(2, kSigned, kBig), {0x80, 0x00}},
    {"ThreeBytesLittleEndian", "0x123456", whole(3, kUnsigned, kLittle), {0x56, 0x34, 0x12}},
    {"ThreeBytesBigEndian", "0x123456", whole(3, kUnsigned, kBig), {0x12, 0x34, 0x56}},
    {"ThreeBytesSignedNegative", "-2", whole(3, kSigned, kLittle), {0xFE, 0xFF, 0xFF}},
    {"FourBytesUnsignedHighest",
     "4294967295",
     whole(4, kUnsigned, kLittle),
     {0xFF, 0xFF, 0xFF, 0xFF}},
    {"FourBytesSignedLowestBigEndian",
     "-2147483648",
     whole(4, kSigned, kBig),
     {0x80, 0x00, 0x00, 0x00}},
    {"FourBytesWithPlusSign", "+16909060", whole(4, kSigned, kLittle), {0x04, 0x03, 0x02, 0x01}},
    {"EightBytesUnsignedHighest", "18446744073709551615", whole(8, kUnsigned, kLittle),
     Bytes(8, 0xFF)},
    {"EightBytesAboveDoublePrecision",
     "1152921504606846977",
     whole(8, kUnsigned, kBig),
     {0x10, 0, 0, 0, 0, 0, 0, 0x01}},
    {"EightBytesSignedLowest",
     "-9223372036854775808",
     whole(8, kSigned, kLittle),
     {0, 0, 0, 0, 0, 0, 0, 0x80}},
    {"EightBytesSignedHighestBigEndian",
     "9223372036854775807",
     whole(8, kSigned, kBig),
     {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"HexIsTheBitPatternOfASignedValue", "0xFF", whole(1, kSigned, kLittle), {0xFF}},
    {"HexTakesLowerCaseDigitsAndLeadingZeros", "0x00ab", whole(1, kUnsigned, kLittle), {0xAB}},
    {"EightBytesHex", "0x0102030405060708", whole(8, kUnsigned, kLittle), {8, 7, 6, 5, 4, 3, 2, 1}},
    {"MinusZero", "-0", whole(2, kUnsigned, kLittle), {0, 0}},
    {"BlanksAround", " \t42 ", whole(1, kUnsigned, kLittle), {42}},
    {"SingleLittleEndian", "1.5", floating(4, kLittle), {0x00, 0x00, 0xC0, 0x3F}},
    {"SingleBigEndian", "-2", floating(4, kBig), {0xC0, 0x00, 0x00, 0x00}},
    {"SingleRoundsToNearest", "0.1", floating(4, kBig), {0x3D, 0xCC, 0xCC, 0xCD}},
    {"SingleLargest", "3.4028235e38", floating(4, kBig), {0x7F, 0x7F, 0xFF, 0xFF}},
    {"SingleSmallestSubnormal", "1.4e-45", floating(4, kBig), {0x00, 0x00, 0x00, 0x01}},
    {"SingleNegativeZero", "-0.0", floating(4, kBig), {0x80, 0, 0, 0}},
    {"SingleExponentAndPlusSign", "+2.5E+1", floating(4, kBig), {0x41, 0xC8, 0x00, 0x00}},
    {"SingleWholeNumber", "100", floating(4, kLittle), {0x00, 0x00, 0xC8, 0x42}},
    {"DoubleLittleEndian", "1.5", floating(8, kLittle), {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
    {"DoubleBigEndian",
     "-1e-3",
     floating(8, kBig),
     {0xBF, 0x50, 0x62, 0x4D, 0xD2, 0xF1, 0xA9, 0xFC}},
    {"DoubleLargest",
     "1.7976931348623157e308",
     floating(8, kBig),
     {0x7F, 0xEF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"DoubleFractionWithoutDigitsAround", ".5", floating(8, kBig), {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
};

// Each row's name is appended to the test name, giving for example
// Cases/EncodesValue.IntoTheBytesTheSavegameHolds/OneByte.
INSTANTIATE_TEST_SUITE_P(Cases, EncodesValue, ::testing::ValuesIn(kEncoded),
                         [](const auto& row) { return std::string(row.param.name); });

// The refusal is compared whole with ==, so for range refusals its bound texts must match
// character for character; the other rows leave them default.
struct RefusedCase {
    const char* name;
    const char* text;
    ValueLayout layout;
    EncodingRefusal refusal;
};

class RefusesValue : public ::testing::TestWithParam<RefusedCase> {};

// A value too large for its field must come back as a refusal, never as bytes cut down to the
// field's size.
TEST_P(RefusesValue, WithTheReasonAndNeverCutsIt) {
    const RefusedCase& c = GetParam();
    const auto encoded = encodeValue(c.text, c.layout);
    ASSERT_TRUE(std::holds_alternative<EncodingRefusal>(encoded));
    EXPECT_EQ(std::get<EncodingRefusal>(encoded), c.refusal);
}

// Bounds are written the way the entry was: decimal entries get the signed or unsigned decimal
// range, while hex entries get 0x bounds with two digits per byte whatever the data type
// (HexAboveOneByte is signed yet gets 0x00 to 0xFF). Whole-number layouts refuse any fraction or
// exponent, even "12.0". Only a lower-case x starts hex, and a sign before it is refused. A number
// whose magnitude a float can hold only as zero ("-1e-46") is refused with the same ±
// largest-value bounds as one that is too large.
const RefusedCase kRefused[] = {
    {"OneByteAbove", "256", whole(1, kUnsigned, kLittle), {Reason::OutOfRange, "0", "255"}},
    {"OneByteUnsignedNegative",
     "-1",
     whole(1, kUnsigned, kLittle),
     {Reason::OutOfRange, "0", "255"}},
    {"OneByteSignedAbove", "128", whole(1, kSigned, kLittle), {Reason::OutOfRange, "-128", "127"}},
    {"OneByteSignedBelow", "-129", whole(1, kSigned, kLittle), {Reason::OutOfRange, "-128", "127"}},
    {"TwoBytesAbove", "65536", whole(2, kUnsigned, kBig), {Reason::OutOfRange, "0", "65535"}},
    {"ThreeBytesSignedBelow",
     "-8388609",
     whole(3, kSigned, kLittle),
     {Reason::OutOfRange, "-8388608", "8388607"}},
    {"FourBytesAbove",
     "4294967296",
     whole(4, kUnsigned, kLittle),
     {Reason::OutOfRange, "0", "4294967295"}},
    {"FourBytesSignedAbove",
     "2147483648",
     whole(4, kSigned, kLittle),
     {Reason::OutOfRange, "-2147483648", "2147483647"}},
    {"EightBytesAbove",
     "18446744073709551616",
     whole(8, kUnsigned, kLittle),
     {Reason::OutOfRange, "0", "18446744073709551615"}},
    {"EightBytesSignedBelow",
     "-9223372036854775809",
     whole(8, kSigned, kLittle),
     {Reason::OutOfRange, "-9223372036854775808", "9223372036854775807"}},
    {"ManyDigits",
     "123456789012345678901234567890",
     whole(4, kSigned, kLittle),
     {Reason::OutOfRange, "-2147483648", "2147483647"}},
    {"HexAboveOneByte", "0x100", whole(1, kSigned, kLittle), {Reason::OutOfRange, "0x00", "0xFF"}},
    {"HexAboveThreeBytes",
     "0x1000000",
     whole(3, kUnsigned, kLittle),
     {Reason::OutOfRange, "0x000000", "0xFFFFFF"}},
    {"HexAboveEightBytes",
     "0x10000000000000000",
     whole(8, kUnsigned, kLittle),
     {Reason::OutOfRange, "0x0000000000000000", "0xFFFFFFFFFFFFFFFF"}},
    {"Empty", "", whole(1, kUnsigned, kLittle), {Reason::NotANumber}},
    {"BlanksOnly", "  ", floating(4, kLittle), {Reason::NotANumber}},
    {"Letters", "abc", whole(1, kUnsigned, kLittle), {Reason::NotANumber}},
    {"TrailingLetters", "12abc", whole(1, kUnsigned, kLittle), {Reason::NotANumber}},
    {"SignAlone", "-", whole(2, kSigned, kLittle), {Reason::NotANumber}},
    {"TwoSigns", "--5", whole(2, kSigned, kLittle), {Reason::NotANumber}},
    {"BlankInside", "1 2", whole(2, kSigned, kLittle), {Reason::NotANumber}},
    {"PrefixAlone", "0x", whole(1, kUnsigned, kLittle), {Reason::NotANumber}},
    {"UpperCaseX", "0X1F", whole(1, kUnsigned, kLittle), {Reason::NotANumber}},
    {"SignedHex", "-0x1", whole(1, kSigned, kLittle), {Reason::NotANumber}},
    {"BadHexDigit", "0x1G", whole(1, kUnsigned, kLittle), {Reason::NotANumber}},
    {"Fraction", "12.5", whole(1, kUnsigned, kLittle), {Reason::NotAWholeNumber}},
    {"ZeroFraction", "12.0", whole(1, kUnsigned, kLittle), {Reason::NotAWholeNumber}},
    {"Exponent", "1e2", whole(4, kSigned, kLittle), {Reason::NotAWholeNumber}},
    {"Infinity", "inf", floating(4, kLittle), {Reason::NotANumber}},
    {"NaN", "nan", floating(8, kLittle), {Reason::NotANumber}},
    {"ExponentWithoutDigits", "1e", floating(4, kLittle), {Reason::NotANumber}},
    {"DecimalComma", "1,5", floating(4, kLittle), {Reason::NotANumber}},
    {"HexForASingle", "0x3F800000", floating(4, kLittle), {Reason::HexadecimalFloatingPoint}},
    {"SingleTooLarge",
     "3.5e38",
     floating(4, kLittle),
     {Reason::BeyondFloatingPoint, "-3.4028235e+38", "3.4028235e+38"}},
    {"SingleTooCloseToZero",
     "-1e-46",
     floating(4, kLittle),
     {Reason::BeyondFloatingPoint, "-3.4028235e+38", "3.4028235e+38"}},
    {"DoubleTooLarge",
     "1e309",
     floating(8, kLittle),
     {Reason::BeyondFloatingPoint, "-1.7976931348623157e+308", "1.7976931348623157e+308"}},
    {"DoubleTooCloseToZero",
     "1e-400",
     floating(8, kLittle),
     {Reason::BeyondFloatingPoint, "-1.7976931348623157e+308", "1.7976931348623157e+308"}},
    {"FloatOfTwoBytes", "1", floating(2, kLittle), {Reason::NoSuchLayout}},
    {"WholeOfFiveBytes", "1", whole(5, kUnsigned, kLittle), {Reason::NoSuchLayout}},
    {"UnknownKind", "1", ValueLayout{4, kUnsigned, 2, kLittle}, {Reason::NoSuchLayout}},
    {"UnknownByteOrder", "1", whole(4, kUnsigned, 2), {Reason::NoSuchLayout}},
};

// Same naming scheme as for the encoded cases.
INSTANTIATE_TEST_SUITE_P(Cases, RefusesValue, ::testing::ValuesIn(kRefused),
                         [](const auto& row) { return std::string(row.param.name); });

// Every value of two bytes, signed below 0 and unsigned from 0, in either byte order.
TEST(EncodeValue, EveryTwoByteValueGivesItsPattern) {
    // Runs both byte orders over 98304 values each, so 196608 encodings in all.
    for (const std::int16_t order : {kLittle, kBig}) {
        for (std::int32_t value = -32768; value <= 65535; ++value) {
            // Negatives need a signed layout because unsigned refuses them, and 32768 to 65535
            // need an unsigned one because signed refuses anything above 32767.
            const std::int16_t type = value < 0 ? kSigned : kUnsigned;
            // The cast is modulo 2^16, so -1 becomes 0xFFFF, the two's complement pattern the
            // encoder must write.
            const auto pattern = static_cast<std::uint16_t>(value);
            const Bytes expected = order == kLittle ? Bytes{static_cast<std::uint8_t>(pattern),
                                                            static_cast<std::uint8_t>(pattern >> 8)}
                                                    : Bytes{static_cast<std::uint8_t>(pattern >> 8),
                                                            static_cast<std::uint8_t>(pattern)};
            const auto decimal = encodeValue(std::to_string(value), {2, type, kWhole, order});
            // ASSERT ends the test at the first mismatch instead of reporting thousands of
            // failures; a refusal makes std::get throw, which gtest also counts as a failure.
            ASSERT_EQ(std::get<Bytes>(decimal), expected) << value;
        }
    }
}

}  // namespace
}  // namespace trovelight
