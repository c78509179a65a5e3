// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/result_rows.h"

#include <gtest/gtest.h>

namespace trovelight {
namespace {

// addressText takes a position counted from 1 and writes it with at least eight digits.
// kDecimalFrom0 subtracts one, so 300 shows as 00000299. kDecimalFrom1 shows 300 as 00000300.
// kHexadecimal subtracts one and writes upper-case hex, so 299 = 0x12B shows as 0000012B. Longer
// numbers are not cut: 2147483647 gives ten digits. The unknown forms 9 and -1 fall back to the
// from-1 decimal text.
TEST(AddressText, ShowsAPositionAsTheUserChose) {
    struct Case {
        std::int32_t position;
        std::int16_t showAddressAs;
        std::string expected;
    };
    // The int32 maximum checks that the minus-one forms do not overflow: they give 2147483646 and
    // 7FFFFFFE.
    for (const Case& c : std::vector<Case>{{1, ShowAddressAs::kDecimalFrom0, "00000000"},
                                           {300, ShowAddressAs::kDecimalFrom0, "00000299"},
                                           {1, ShowAddressAs::kDecimalFrom1, "00000001"},
                                           {300, ShowAddressAs::kDecimalFrom1, "00000300"},
                                           {1, ShowAddressAs::kHexadecimal, "00000000"},
                                           {300, ShowAddressAs::kHexadecimal, "0000012B"},
                                           {2147483647, ShowAddressAs::kDecimalFrom0, "2147483646"},
                                           {2147483647, ShowAddressAs::kDecimalFrom1, "2147483647"},
                                           {2147483647, ShowAddressAs::kHexadecimal, "7FFFFFFE"},
                                           {300, 9, "00000300"},
                                           {300, -1, "00000300"}}) {
        EXPECT_EQ(addressText(c.position, c.showAddressAs), c.expected)
            << c.position << " as " << c.showAddressAs;
    }
}

constexpr std::int16_t kDec = ShowValuesAs::kDecimal;
constexpr std::int16_t kHex = ShowValuesAs::kHexadecimal;
constexpr std::int16_t kBig = ByteOrder::kBigEndian;
constexpr std::int16_t kWhole = NumberKind::kWholeNumber;
constexpr std::int16_t kFloating = NumberKind::kFloatingPoint;

// Builds the shape of a whole number, unsigned and little-endian unless the caller says otherwise;
// fields not named keep their ValueShape defaults.
ValueShape whole(std::int16_t size, std::int16_t dataType = DataType::kUnsigned,
                 std::int16_t byteOrder = ByteOrder::kLittleEndian) {
    return {.dataSize = size, .dataType = dataType, .numberKind = kWhole, .byteOrder = byteOrder};
}
// Leaves dataType at its default, since the SingleIgnoresSigned case shows that the sign setting
// plays no part for floating-point values.
ValueShape floating(std::int16_t size, std::int16_t byteOrder = ByteOrder::kLittleEndian) {
    return {.dataSize = size, .numberKind = kFloating, .byteOrder = byteOrder};
}

// One row of a parameterised table; the name is turned into the test's name by the lambda passed
// to each instantiation.
struct ValueTextCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ValueShape shape;
    std::int16_t showValuesAs;
    std::string expected;
};

class ValueText : public ::testing::TestWithParam<ValueTextCase> {};

// The text of a row's value from the bytes at the start of a read, as a row shows it.
TEST_P(ValueText, ShowsTheValueOfTheBytesAsTheUserChose) {
    const ValueTextCase& c = GetParam();
    // Position 1 is the first byte of the read, so every case reads from the start of its byte
    // list.
    const Snapshot read = Snapshot::fromBytes(c.bytes);
    // The value is read in two steps: readValueBits gathers the raw bits for the size and byte
    // order, then valueText formats them for the shape and form.
    EXPECT_EQ(valueText(readValueBits(read, 1, c.shape.dataSize, c.shape.byteOrder), c.shape,
                        c.showValuesAs),
              c.expected);
}

constexpr std::int16_t kSigned = DataType::kSigned;

// Decimal text follows the sign setting, so FF FF as signed two bytes gives -1. Hex text is the
// raw pattern padded to two digits per byte whatever the sign, so a signed FF stays FF and three
// bytes show six digits. Sizes 5 and 7 give "0", and the unknown form 5 falls back to hex.
INSTANTIATE_TEST_SUITE_P(
    WholeNumbersUpToFourBytes, ValueText,
    ::testing::Values(
        ValueTextCase{"ByteDecimal", {0xFF}, whole(1), kDec, "255"},
        ValueTextCase{"SignedMinusOneDecimal", {0xFF, 0xFF}, whole(2, kSigned), kDec, "-1"},
        ValueTextCase{
            "FourBytesHighestDecimal", {0xFF, 0xFF, 0xFF, 0xFF}, whole(4), kDec, "4294967295"},
        ValueTextCase{"FourBytesLowestSignedDecimal",
                      {0x00, 0x00, 0x00, 0x80},
                      whole(4, kSigned),
                      kDec,
                      "-2147483648"},
        ValueTextCase{"TwoBytesPadded", {0x05, 0x00}, whole(2), kHex, "0005"},
        ValueTextCase{"FourBytesPadded", {0xAA, 0xBB, 0x00, 0x00}, whole(4), kHex, "0000BBAA"},
        ValueTextCase{"FourBytesHighest", {0xFF, 0xFF, 0xFF, 0xFF}, whole(4), kHex, "FFFFFFFF"},
        ValueTextCase{"ZeroByte", {0x00}, whole(1), kHex, "00"},
        ValueTextCase{"SignedMinusOneInTwoBytes", {0xFF, 0xFF}, whole(2, kSigned), kHex, "FFFF"},
        ValueTextCase{"SignedMinusOneInOneByte", {0xFF}, whole(1, kSigned), kHex, "FF"},
        ValueTextCase{"SignedByte", {0xC8}, whole(1, kSigned), kHex, "C8"},
        ValueTextCase{
            "ThreeBytesLowestSigned", {0x00, 0x00, 0x80}, whole(3, kSigned), kHex, "800000"},
        ValueTextCase{
            "FourBytesLowestSigned", {0x00, 0x00, 0x00, 0x80}, whole(4, kSigned), kHex, "80000000"},
        ValueTextCase{
            "UnknownSizeHex", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, whole(7), kHex, "0"},
        ValueTextCase{"UnknownSizeDecimal", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, whole(5), kDec, "0"},
        ValueTextCase{"UnknownFormShowsHex", {0xC8}, whole(1), 5, "C8"}),
    [](const auto& row) { return std::string(row.param.name); });

// Decimal text of eight bytes keeps every digit. 01 00 00 00 00 00 00 10 is 2^60 + 1 =
// 1152921504606846977, which a double cannot hold exactly, so the value must stay in 64-bit
// integers. Bytes past the end of the read count as zero: 01 02 read as eight bytes gives 0x0201,
// and a lone 12 read big-endian as two bytes gives 0x1200. A big-endian three-byte FF FF FE is
// sign-extended to -2, and the unknown byte order 7 reads as little-endian.
INSTANTIATE_TEST_SUITE_P(
    EightBytesAndBigEndian, ValueText,
    ::testing::Values(
        ValueTextCase{"EightBytesHexHasSixteenDigits",
                      {0x01, 0, 0, 0, 0, 0, 0, 0},
                      whole(8),
                      kHex,
                      "0000000000000001"},
        ValueTextCase{"EightBytesHighest",
                      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                      whole(8),
                      kDec,
                      "18446744073709551615"},
        ValueTextCase{"EightBytesHighestHex",
                      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                      whole(8),
                      kHex,
                      "FFFFFFFFFFFFFFFF"},
        ValueTextCase{"EightBytesSignedMinusOne",
                      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                      whole(8, kSigned),
                      kDec,
                      "-1"},
        ValueTextCase{"EightBytesLowestSigned",
                      {0, 0, 0, 0, 0, 0, 0, 0x80},
                      whole(8, kSigned),
                      kDec,
                      "-9223372036854775808"},
        ValueTextCase{"EightBytesLowestSignedHex",
                      {0, 0, 0, 0, 0, 0, 0, 0x80},
                      whole(8, kSigned),
                      kHex,
                      "8000000000000000"},
        ValueTextCase{"EightBytesHighestSigned",
                      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                      whole(8, kSigned),
                      kDec,
                      "9223372036854775807"},
        ValueTextCase{"EightBytesBeyondADouble",
                      {0x01, 0, 0, 0, 0, 0, 0, 0x10},
                      whole(8),
                      kDec,
                      "1152921504606846977"},
        ValueTextCase{
            "EightBytesPastTheEndCountZero", {0x01, 0x02}, whole(8), kHex, "0000000000000201"},
        ValueTextCase{"BigEndianTwoBytes", {0x12, 0x34}, whole(2, kSigned, kBig), kDec, "4660"},
        ValueTextCase{"BigEndianTwoBytesHex", {0x12, 0x34}, whole(2, kSigned, kBig), kHex, "1234"},
        ValueTextCase{
            "BigEndianThreeBytesSigned", {0xFF, 0xFF, 0xFE}, whole(3, kSigned, kBig), kDec, "-2"},
        ValueTextCase{
            "BigEndianFourBytes", {0x00, 0x00, 0x01, 0x00}, whole(4, 0, kBig), kHex, "00000100"},
        ValueTextCase{"BigEndianEightBytes",
                      {0x10, 0, 0, 0, 0, 0, 0, 0x01},
                      whole(8, 0, kBig),
                      kDec,
                      "1152921504606846977"},
        ValueTextCase{"BigEndianPastTheEndCountZero", {0x12}, whole(2, 0, kBig), kHex, "1200"},
        ValueTextCase{"BigEndianOneByte", {0xC8}, whole(1, kSigned, kBig), kDec, "-56"},
        ValueTextCase{"UnknownOrderIsLittleEndian", {0x12, 0x34}, whole(2, 0, 7), kHex, "3412"}),
    [](const auto& row) { return std::string(row.param.name); });

// Four bytes read as a single and eight as a double. Decimal text is the shortest text that reads
// back to the same value: 0.1 for 3DCCCCCD, exponent form for 3.4028235e+38 and 1e-45, plain
// 16777216 otherwise. The text keeps minus zero, infinities and the sign of a NaN. Hex text is
// taken from the bits, so a signalling NaN shows its pattern 7F800001, and a two-byte floating
// shape reads as the whole number 0x0201 = 513.
INSTANTIATE_TEST_SUITE_P(
    FloatingPoint, ValueText,
    ::testing::Values(
        ValueTextCase{"SingleOne", {0x00, 0x00, 0x80, 0x3F}, floating(4), kDec, "1"},
        ValueTextCase{
            "SingleOneHexIsItsPattern", {0x00, 0x00, 0x80, 0x3F}, floating(4), kHex, "3F800000"},
        ValueTextCase{"SingleOneBigEndian", {0x3F, 0x80, 0x00, 0x00}, floating(4, kBig), kDec, "1"},
        ValueTextCase{
            "SingleOneBigEndianHex", {0x3F, 0x80, 0x00, 0x00}, floating(4, kBig), kHex, "3F800000"},
        ValueTextCase{"SingleTenthIsShortest", {0xCD, 0xCC, 0xCC, 0x3D}, floating(4), kDec, "0.1"},
        ValueTextCase{"SingleNegative", {0x00, 0x00, 0xC0, 0xBF}, floating(4), kDec, "-1.5"},
        ValueTextCase{"SingleLarge", {0x00, 0x00, 0x80, 0x4B}, floating(4), kDec, "16777216"},
        ValueTextCase{
            "SingleHighest", {0xFF, 0xFF, 0x7F, 0x7F}, floating(4), kDec, "3.4028235e+38"},
        ValueTextCase{
            "SingleSmallestSubnormal", {0x01, 0x00, 0x00, 0x00}, floating(4), kDec, "1e-45"},
        ValueTextCase{"SingleMinusZero", {0x00, 0x00, 0x00, 0x80}, floating(4), kDec, "-0"},
        ValueTextCase{
            "SingleMinusZeroHex", {0x00, 0x00, 0x00, 0x80}, floating(4), kHex, "80000000"},
        ValueTextCase{"SingleInfinity", {0x00, 0x00, 0x80, 0x7F}, floating(4), kDec, "inf"},
        ValueTextCase{"SingleMinusInfinity", {0x00, 0x00, 0x80, 0xFF}, floating(4), kDec, "-inf"},
        ValueTextCase{"SingleNaN", {0x00, 0x00, 0xC0, 0x7F}, floating(4), kDec, "nan"},
        ValueTextCase{"SingleNegativeNaN", {0x00, 0x00, 0xC0, 0xFF}, floating(4), kDec, "-nan"},
        ValueTextCase{"SingleSignallingNaNKeepsItsPattern",
                      {0x01, 0x00, 0x80, 0x7F},
                      floating(4),
                      kHex,
                      "7F800001"},
        ValueTextCase{"SingleIgnoresSigned",
                      {0x00, 0x00, 0x80, 0xBF},
                      {.dataSize = 4, .dataType = kSigned, .numberKind = kFloating},
                      kDec,
                      "-1"},
        ValueTextCase{"DoubleTenth",
                      {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F},
                      floating(8),
                      kDec,
                      "0.1"},
        ValueTextCase{"DoubleTenthHexHasSixteenDigits",
                      {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F},
                      floating(8),
                      kHex,
                      "3FB999999999999A"},
        ValueTextCase{"DoubleTenthBigEndian",
                      {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A},
                      floating(8, kBig),
                      kDec,
                      "0.1"},
        ValueTextCase{"DoubleTenthBigEndianHex",
                      {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A},
                      floating(8, kBig),
                      kHex,
                      "3FB999999999999A"},
        ValueTextCase{"DoubleHighest",
                      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F},
                      floating(8),
                      kDec,
                      "1.7976931348623157e+308"},
        ValueTextCase{"DoubleMinusZero", {0, 0, 0, 0, 0, 0, 0, 0x80}, floating(8), kDec, "-0"},
        ValueTextCase{
            "DoubleMinusInfinity", {0, 0, 0, 0, 0, 0, 0xF0, 0xFF}, floating(8), kDec, "-inf"},
        ValueTextCase{"DoubleNaN", {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, floating(8), kDec, "nan"},
        ValueTextCase{"FloatingAtTwoBytesIsAWholeNumber", {0x01, 0x02}, floating(2), kDec, "513"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each candidate gives one row holding the address, the current value and the previous value.
// Candidate 1 is FF FF as signed two bytes, -1, and before was 00 00, 0. Candidate 3 has only 05
// left before the end, so the missing byte counts as zero and gives 5; before it was 4. With
// addresses counted from 0 these rows are 00000000 and 00000002.
TEST(ResultRows, OneRowPerCandidateWithTheNewAndTheOldRead) {
    SearchState state;
    state.currentImage = Snapshot::fromBytes(std::vector<std::uint8_t>{0xFF, 0xFF, 0x05});
    state.previousImage = Snapshot::fromBytes(std::vector<std::uint8_t>{0x00, 0x00, 0x04});
    state.candidateOffsets = CandidateSet::fromPositions({1, 3});
    state.dataSize = DataSize::kTwoBytes;
    state.dataType = DataType::kSigned;
    state.showAddressAs = ShowAddressAs::kDecimalFrom0;
    state.showValuesAs = ShowValuesAs::kDecimal;
    EXPECT_EQ(buildResultRows(state),
              (std::vector<ResultRow>{{"00000000", "-1", "0"}, {"00000002", "5", "4"}}));
}

// buildResultRows uses the state's number kind and byte order. 3F 80 00 00 as a big-endian single
// is 1, and C0 00 00 00 is -2. With the address form left at its default, position 1 shows as
// 00000001.
TEST(ResultRows, ReadTheKindAndByteOrderOfTheSearch) {
    SearchState state;
    state.currentImage = Snapshot::fromBytes(std::vector<std::uint8_t>{0x3F, 0x80, 0x00, 0x00});
    state.previousImage = Snapshot::fromBytes(std::vector<std::uint8_t>{0xC0, 0x00, 0x00, 0x00});
    state.candidateOffsets = CandidateSet::allPositions(1);
    state.dataSize = DataSize::kFourBytes;
    state.numberKind = NumberKind::kFloatingPoint;
    state.byteOrder = ByteOrder::kBigEndian;
    state.showValuesAs = ShowValuesAs::kDecimal;
    EXPECT_EQ(buildResultRows(state), (std::vector<ResultRow>{{"00000001", "1", "-2"}}));
}

// Rows are listed only for 1 to 1000 candidates inclusive; none are listed for zero candidates or
// for 1001.
TEST(ResultRows, AreListedForOneToAThousandCandidates) {
    EXPECT_FALSE(rowsAreListed(0));
    EXPECT_TRUE(rowsAreListed(1));
    EXPECT_TRUE(rowsAreListed(1000));
    EXPECT_FALSE(rowsAreListed(1001));
}

}  // namespace
}  // namespace trovelight
