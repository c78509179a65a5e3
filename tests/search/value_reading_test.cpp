// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace trovelight {
namespace {

using DataType::kSigned;
using DataType::kUnsigned;

// Builds a search state whose current and previous snapshots come from the given byte lists, so a
// test can give the two readers different data. Only the data type is set; every other setting is
// left as SearchState starts.
SearchState stateWith(const std::vector<std::uint8_t>& current,
                      const std::vector<std::uint8_t>& previous, std::int16_t dataType) {
    SearchState state;
    state.currentImage = Snapshot::fromBytes(current);
    state.previousImage = Snapshot::fromBytes(previous);
    state.dataType = dataType;
    return state;
}

// One row of the table below: the bytes to read, a 1-based position, a size in bytes, a data type,
// and the number every reader must give.
struct ReadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int32_t position;
    std::int16_t size;
    std::int16_t dataType;
    double expected;
};

class ValueReaders : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ValueReaders, ReadTheLittleEndianValueOfBothSnapshots) {
    const ReadCase& c = GetParam();
    // Both snapshots get the same bytes, so the current reader, the previous reader and the fast
    // reader valueAt must all give the row's expected number.
    const SearchState state = stateWith(c.bytes, c.bytes, c.dataType);
    EXPECT_EQ(ReadCurrentValue(state, c.position, c.size), c.expected);
    EXPECT_EQ(ReadPreviousValue(state, c.position, c.size), c.expected);
    EXPECT_EQ(static_cast<double>(valueAt(state.currentImage, c.position, c.size, c.dataType)),
              c.expected);
}

// The rows read little-endian: ThreeBytes is 0x01 + 0x02*256 + 0x03*65536 = 197121. Bytes past the
// end count as zero, so NextToLastFourBytes reads 0xAA + 0xBB*256 = 48042. For the same reason a
// signed value whose top byte is missing stays positive: 0x00FF is 255, not -1. Sizes outside 1 to
// 4 read 0 here, and a data type that is neither signed nor unsigned reads as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Examples, ValueReaders,
    ::testing::Values(
        ReadCase{"TwoBytesFive", {0x05, 0x00}, 1, 2, kUnsigned, 5},
        ReadCase{"TwoBytesAllOnesUnsigned", {0xFF, 0xFF}, 1, 2, kUnsigned, 65535},
        ReadCase{"TwoBytesAllOnesSigned", {0xFF, 0xFF}, 1, 2, kSigned, -1},
        ReadCase{"TwoBytesLowestSigned", {0x00, 0x80}, 1, 2, kSigned, -32768},
        ReadCase{"ThreeBytes", {0x01, 0x02, 0x03}, 1, 3, kUnsigned, 197121},
        ReadCase{"ThreeBytesAllOnesSigned", {0xFF, 0xFF, 0xFF}, 1, 3, kSigned, -1},
        ReadCase{"ThreeBytesHighestSigned", {0xFF, 0xFF, 0x7F}, 1, 3, kSigned, 8388607},
        ReadCase{"FourBytesLowestSigned", {0x00, 0x00, 0x00, 0x80}, 1, 4, kSigned, -2147483648.0},
        ReadCase{
            "FourBytesTopBitUnsigned", {0x00, 0x00, 0x00, 0x80}, 1, 4, kUnsigned, 2147483648.0},
        ReadCase{
            "FourBytesAllOnesUnsigned", {0xFF, 0xFF, 0xFF, 0xFF}, 1, 4, kUnsigned, 4294967295.0},
        ReadCase{"FourBytesAllOnesSigned", {0xFF, 0xFF, 0xFF, 0xFF}, 1, 4, kSigned, -1},
        ReadCase{"OneByteSigned", {0xC8}, 1, 1, kSigned, -56},
        ReadCase{"OneByteUnsigned", {0xC8}, 1, 1, kUnsigned, 200},
        ReadCase{"LastPositionCountsMissingByteAsZero", {0x00, 0x34}, 2, 2, kUnsigned, 52},
        ReadCase{"NextToLastFourBytes", {0x00, 0xAA, 0xBB}, 2, 4, kUnsigned, 48042},
        ReadCase{"MissingBytesNeverMakeASignedValueNegative", {0x00, 0xFF}, 2, 2, kSigned, 255},
        ReadCase{"UnknownSizeReadsZero", {0xFF, 0xFF}, 1, 5, kUnsigned, 0},
        ReadCase{"SizeZeroReadsZero", {0xFF}, 1, 0, kSigned, 0},
        ReadCase{"UnknownDataTypeReadsUnsigned", {0xFF}, 1, 1, 7, 255}),
    [](const auto& row) { return std::string(row.param.name); });

// The current snapshot holds 0x02, 0x03 at position 2, which reads 0x0302. The previous snapshot
// ends after 0x08, so its missing second byte counts as zero and it reads 0x08.
TEST(ValueReaders, EachReaderUsesItsOwnSnapshotAndItsLength) {
    const SearchState state = stateWith({0x01, 0x02, 0x03}, {0x09, 0x08}, kUnsigned);
    EXPECT_EQ(ReadCurrentValue(state, 2, 2), 0x0302);
    EXPECT_EQ(ReadPreviousValue(state, 2, 2), 0x08);
}

// The fast reader of a pass must give exactly the values of the hexadecimal readers.
TEST(ValueReaders, FastReaderAgreesWithTheReadersEverywhere) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20261212);
    std::vector<std::uint8_t> bytes(67);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    // Sizes 0 and 5 are included so that unsupported sizes must agree too. Positions run to the
    // last byte, so reads that run past the end are compared as well.
    for (const std::int16_t dataType : {kUnsigned, kSigned}) {
        const SearchState state = stateWith(bytes, bytes, dataType);
        for (std::int16_t size = 0; size <= 5; ++size) {
            for (std::int32_t position = 1; position <= 67; ++position) {
                // ASSERT stops at the first mismatch and prints its size, position and type.
                ASSERT_EQ(
                    static_cast<double>(valueAt(state.currentImage, position, size, dataType)),
                    ReadCurrentValue(state, position, size))
                    << "size " << size << " position " << position << " type " << dataType;
            }
        }
    }
}

// Like ReadCase, but with a full ValueShape and a long double expected value, since a double
// cannot hold every eight-byte whole number, such as 2^60 + 1.
struct KindCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int32_t position;
    ValueShape shape;
    long double expected;
};

class ValueKindReaders : public ::testing::TestWithParam<KindCase> {};

TEST_P(ValueKindReaders, ReadEveryKindAndOrderExactly) {
    const KindCase& c = GetParam();
    // stateWith sets only the data type, so the number kind and the byte order are set on the
    // state here.
    SearchState state = stateWith(c.bytes, c.bytes, c.shape.dataType);
    state.numberKind = c.shape.numberKind;
    state.byteOrder = c.shape.byteOrder;
    EXPECT_EQ(ReadCurrentValue(state, c.position, c.shape.dataSize), c.expected);
    EXPECT_EQ(ReadPreviousValue(state, c.position, c.shape.dataSize), c.expected);
}

constexpr std::int16_t kBig = ByteOrder::kBigEndian;
constexpr std::int16_t kLittle = ByteOrder::kLittleEndian;
constexpr std::int16_t kFloating = NumberKind::kFloatingPoint;
constexpr std::int16_t kWhole = NumberKind::kWholeNumber;
constexpr long double kTwoToThe60 = 1152921504606846976.0L;

// EightBytesTellTwoToThe60FromOneMore puts 0x01 in the lowest byte and 0x10 in the highest, which
// is 2^60 + 1 and would round to 2^60 in a double. Big-endian reads past the end count the missing
// low bytes as zero, so 0x12 at the last position reads 0x1200. Two bytes, an unknown kind or an
// unknown order all give a little-endian whole number. SingleIsNotRoundedToADouble expects the
// float 0.1F, not the double 0.1.
INSTANTIATE_TEST_SUITE_P(
    Examples, ValueKindReaders,
    ::testing::Values(
        KindCase{"EightBytesHighest",
                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                 1,
                 {8, kUnsigned, kWhole, kLittle},
                 18446744073709551615.0L},
        KindCase{"EightBytesAllOnesSigned",
                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                 1,
                 {8, kSigned, kWhole, kLittle},
                 -1},
        KindCase{"EightBytesLowestSigned",
                 {0, 0, 0, 0, 0, 0, 0, 0x80},
                 1,
                 {8, kSigned, kWhole, kLittle},
                 -9223372036854775808.0L},
        KindCase{"EightBytesHighestSigned",
                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                 1,
                 {8, kSigned, kWhole, kLittle},
                 9223372036854775807.0L},
        KindCase{"EightBytesTellTwoToThe60FromOneMore",
                 {0x01, 0, 0, 0, 0, 0, 0, 0x10},
                 1,
                 {8, kUnsigned, kWhole, kLittle},
                 kTwoToThe60 + 1},
        KindCase{"EightBytesPastTheEndCountZero",
                 {0x00, 0x01, 0x02, 0xFF},
                 2,
                 {8, kSigned, kWhole, kLittle},
                 0xFF0201},
        KindCase{"BigEndianTwoBytes", {0x12, 0x34}, 1, {2, kUnsigned, kWhole, kBig}, 0x1234},
        KindCase{
            "BigEndianThreeBytesSigned", {0xFF, 0xFF, 0xFE}, 1, {3, kSigned, kWhole, kBig}, -2},
        KindCase{"BigEndianFourBytesLowestSigned",
                 {0x80, 0x00, 0x00, 0x00},
                 1,
                 {4, kSigned, kWhole, kBig},
                 -2147483648.0L},
        KindCase{"BigEndianEightBytes",
                 {0x10, 0, 0, 0, 0, 0, 0, 0x01},
                 1,
                 {8, kUnsigned, kWhole, kBig},
                 kTwoToThe60 + 1},
        KindCase{"BigEndianPastTheEndCountsTheLowBytesZero",
                 {0x00, 0x12},
                 2,
                 {2, kUnsigned, kWhole, kBig},
                 0x1200},
        KindCase{"SingleLittleEndian",
                 {0x00, 0x00, 0xC0, 0xBF},
                 1,
                 {4, kUnsigned, kFloating, kLittle},
                 -1.5},
        KindCase{
            "SingleBigEndian", {0xBF, 0xC0, 0x00, 0x00}, 1, {4, kUnsigned, kFloating, kBig}, -1.5},
        KindCase{"SingleIsNotRoundedToADouble",
                 {0xCD, 0xCC, 0xCC, 0x3D},
                 1,
                 {4, kUnsigned, kFloating, kLittle},
                 0.1F},
        KindCase{"SingleIgnoresSigned",
                 {0x00, 0x00, 0x80, 0x3F},
                 1,
                 {4, kSigned, kFloating, kLittle},
                 1},
        KindCase{"DoubleLittleEndian",
                 {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F},
                 1,
                 {8, kUnsigned, kFloating, kLittle},
                 0.1},
        KindCase{"DoubleBigEndian",
                 {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A},
                 1,
                 {8, kSigned, kFloating, kBig},
                 0.1},
        KindCase{"DoubleInfinity",
                 {0, 0, 0, 0, 0, 0, 0xF0, 0x7F},
                 1,
                 {8, kUnsigned, kFloating, kLittle},
                 std::numeric_limits<long double>::infinity()},
        KindCase{"FloatingAtTwoBytesIsAWholeNumber",
                 {0xFF, 0xFF},
                 1,
                 {2, kSigned, kFloating, kLittle},
                 -1},
        KindCase{"UnknownKindIsAWholeNumber",
                 {0x00, 0x00, 0x80, 0x3F},
                 1,
                 {4, kUnsigned, 9, kLittle},
                 0x3F800000},
        KindCase{"UnknownOrderIsLittleEndian", {0x12, 0x34}, 1, {2, kUnsigned, kWhole, 9}, 0x3412},
        KindCase{"SizeSevenReadsZero",
                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                 1,
                 {7, kSigned, kWhole, kBig},
                 0}),
    [](const auto& row) { return std::string(row.param.name); });

// NaN equals nothing and -0 equals +0, so a table of expected numbers cannot tell them.
TEST(ValueKindReaders, KeepNaNAndTheSignOfZero) {
    // As the checks below require, bytes 1 to 4 read as a NaN single and bytes 5 to 8 as minus
    // zero. The previous snapshot is empty because only the current reader is used.
    SearchState state = stateWith({0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x00, 0x80}, {}, kUnsigned);
    state.numberKind = kFloating;
    EXPECT_TRUE(std::isnan(ReadCurrentValue(state, 1, DataSize::kFourBytes)));
    const long double minusZero = ReadCurrentValue(state, 5, DataSize::kFourBytes);
    // EXPECT_EQ cannot see the sign of zero, so signbit checks it separately.
    EXPECT_EQ(minusZero, 0);
    EXPECT_TRUE(std::signbit(minusZero));
}

struct HexCase {
    const char* text;
    double expected;
};

// Digits of either case are read. Any other character, a sign, a space or a prefix makes the whole
// text read 0, and so does an empty text.
TEST(HexToNumber, ReadsDigitsOfEitherCaseAndRefusesAnythingElse) {
    for (const HexCase& c : std::vector<HexCase>{{"1f", 31},
                                                 {"1F", 31},
                                                 {"1G", 0},
                                                 {"", 0},
                                                 {"FFFFFFFF", 4294967295.0},
                                                 {"x1", 0},
                                                 {" 1", 0},
                                                 {"-1", 0},
                                                 {"00A", 10}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexToNumber(c.text), c.expected);
    }
}

TEST(HexToNumber, AVeryLongTextOfZerosStaysANumber) {
    // Four hundred leading zeros must not push the result out of range, so the text still reads as
    // 1.
    EXPECT_EQ(HexToNumber(std::string(400, '0') + "1"), 1);
}

TEST(LittleEndianHexToNumber, RegroupsPairsFromTheEnd) {
    // Digit pairs are taken from the end, and the first pair is the lowest byte. So "ABC" splits
    // into "A" and "BC", which read as 0x0A + 0xBC*256 = 48138.
    for (const HexCase& c : std::vector<HexCase>{
             {"0100", 1}, {"ABC", 48138}, {"A1B2C3", 0xC3B2A1}, {"", 0}, {"5", 5}, {"0500", 5}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LittleEndianHexToNumber(c.text), c.expected);
    }
}

TEST(NumberToHex, WritesUpperCaseWithoutLeadingZeros) {
    // Zero is written as "0", not as an empty text.
    for (const auto& [number, text] : std::vector<std::pair<double, std::string>>{
             {0, "0"}, {10, "A"}, {255, "FF"}, {4096, "1000"}, {4294967295.0, "FFFFFFFF"}}) {
        EXPECT_EQ(NumberToHex(number), text) << number;
    }
}

}  // namespace
}  // namespace trovelight
