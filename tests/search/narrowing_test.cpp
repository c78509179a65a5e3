// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/narrowing_by_instruction_set.h"

#include "support/pass_reference.h"

namespace trovelight {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Positions = std::vector<std::int32_t>;
using testing::candidatesInForm;
using testing::exactOf;
using testing::exactWhole;
using testing::referencePass;

using CompareTo::kEnteredValue;
using CompareTo::kPreviousValue;
using ComparisonType::kEqual;
using ComparisonType::kGreaterOrEqual;
using ComparisonType::kGreaterThan;
using ComparisonType::kLessOrEqual;
using ComparisonType::kLessThan;
using ComparisonType::kNotEqual;
using DataSize::kEightBytes;
using DataSize::kFourBytes;
using DataSize::kOneByte;
using DataSize::kThreeBytes;
using DataSize::kTwoBytes;
using DataType::kSigned;
using DataType::kUnsigned;
using NumberKind::kFloatingPoint;
using NumberKind::kWholeNumber;
using Direction = ChangeBy::Direction;

// One row of the table below: the name becomes the test's name, `previous` and `current` are the
// two reads as raw bytes, and `expected` lists the 1-based positions that must survive one pass
// started from every position of `previous`.
struct PassCase {
    const char* name;
    Bytes previous;
    Bytes current;
    PassCriteria criteria;
    Positions expected;
};

// Holds no state of its own; each test reads its row through GetParam().
class NarrowingCases : public ::testing::TestWithParam<PassCase> {};

// Starts from every position of the previous read, not the current one. So when the file shrinks,
// positions past the new end can only be dropped. When it grows, the new positions never enter the
// set. The rows for shrunk and grown files check exactly this.
TEST_P(NarrowingCases, KeepsWhatPassesTheComparison) {
    const PassCase& c = GetParam();
    const Snapshot previous = Snapshot::fromBytes(c.previous);
    const Snapshot current = Snapshot::fromBytes(c.current);
    // The current read is passed before the previous one. A comparison with the previous value
    // therefore reads as "current op previous", so {4, 5, 6} against {5, 5, 5} under kLessThan
    // keeps only position 1, since 4 < 5.
    const CandidateSet kept = narrowCandidates(CandidateSet::allPositions(previous.length()),
                                               current, previous, c.criteria);
    EXPECT_EQ(kept.positions(), c.expected);
}

// The rows cover each comparison against the previous read, and an out-of-range comparison code
// that keeps nothing. Signed 0xFF reads as -1, which is below 1, while unsigned 0xFF reads as 255,
// above 1. Entered fractions such as 12.5 never equal a whole value. For TwoBytes, position 2
// reads its byte plus a zero past the end, giving 2. An out-of-range size code reads zero
// everywhere. The lambda turns each row's name into the test's name, so names must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, NarrowingCases,
    ::testing::Values(
        PassCase{"LessThanPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kLessThan}, {1}},
        PassCase{
            "GreaterThanPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kGreaterThan}, {3}},
        PassCase{
            "LessOrEqualPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kLessOrEqual}, {1, 2}},
        PassCase{"GreaterOrEqualPrevious",
                 {5, 5, 5},
                 {4, 5, 6},
                 {.comparisonType = kGreaterOrEqual},
                 {2, 3}},
        PassCase{"EqualPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kEqual}, {2}},
        PassCase{"NotEqualPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kNotEqual}, {1, 3}},
        PassCase{"UnknownComparisonKeepsNothing", {5}, {5}, {.comparisonType = 6}, {}},
        PassCase{"SignedFallIsLessThan",
                 {0x01},
                 {0xFF},
                 {.dataType = kSigned, .comparisonType = kLessThan},
                 {1}},
        PassCase{"UnsignedRiseIsGreaterThan",
                 {0x01},
                 {0xFF},
                 {.dataType = kUnsigned, .comparisonType = kGreaterThan},
                 {1}},
        PassCase{"EnteredEqual",
                 {0},
                 {31},
                 {.comparisonType = kEqual, .compareTo = kEnteredValue, .enteredValue = 31},
                 {1}},
        PassCase{"SignedNeverEqualsTwoFiftyFive",
                 {0},
                 {0xFF},
                 {.dataType = kSigned,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 255},
                 {}},
        PassCase{"FractionNeverEqual",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {}},
        PassCase{"FractionNotEqualKeepsAll",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kNotEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {1, 2}},
        PassCase{"FractionLessThan",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kLessThan, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {1}},
        PassCase{"FractionLessOrEqual",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kLessOrEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {1}},
        PassCase{"FractionGreaterThan",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kGreaterThan, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {2}},
        PassCase{
            "FractionGreaterOrEqual",
            {0, 0},
            {12, 13},
            {.comparisonType = kGreaterOrEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
            {2}},
        PassCase{"NegativeFractionSigned",
                 {0, 0},
                 {0xFE, 0xFF},
                 {.dataType = kSigned,
                  .comparisonType = kLessThan,
                  .compareTo = kEnteredValue,
                  .enteredValue = -1.5},
                 {1}},
        PassCase{"EnteredAboveEveryValue",
                 {0},
                 {0xFF},
                 {.dataSize = kFourBytes,
                  .comparisonType = kLessThan,
                  .compareTo = kEnteredValue,
                  .enteredValue = 1e300},
                 {1}},
        PassCase{"EnteredInfinity",
                 {0},
                 {0xFF},
                 {.dataSize = kFourBytes,
                  .comparisonType = kGreaterOrEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 1.0 / 0.0},
                 {}},
        PassCase{"TwoBytesCountMissingByteAsZero",
                 {1, 2},
                 {1, 2},
                 {.dataSize = kTwoBytes,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 2},
                 {2}},
        PassCase{"FourBytesUnsignedTop",
                 {0},
                 {0xFF, 0xFF, 0xFF, 0xFF},
                 {.dataSize = kFourBytes,
                  .dataType = kUnsigned,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 4294967295.0},
                 {1}},
        PassCase{"FourBytesSignedBottom",
                 {0},
                 {0, 0, 0, 0x80},
                 {.dataSize = kFourBytes,
                  .dataType = kSigned,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = -2147483648.0},
                 {1}},
        PassCase{"UnknownSizeReadsZeroEverywhere",
                 {1, 2},
                 {3, 4},
                 {.dataSize = 7,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 0},
                 {1, 2}},
        PassCase{"ShrunkFileDropsPositionsPastItsEnd",
                 {1, 1, 1, 1},
                 {1, 1},
                 {.comparisonType = kEqual},
                 {1, 2}},
        PassCase{"GrownFileKeepsOnlyOldPositions",
                 {1, 1},
                 {1, 1, 1, 1},
                 {.comparisonType = kEqual},
                 {1, 2}}),
    [](const auto& row) { return std::string(row.param.name); });

// A read of mostly small bytes, so that equal values and near misses are common.
Bytes randomRead(std::mt19937& random, std::int32_t length) {
    // Each byte of the read is filled in the loop below; the length is at least 1 wherever this
    // helper is called here.
    Bytes read(static_cast<std::size_t>(length));
    for (auto& byte : read) {
        // Three bytes in four are 0, 1 or 2, and one in four takes the low byte of a full random
        // draw. This makes equal neighbours and values one apart common, which exercises =, != and
        // the ordering edges.
        byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 3);
    }
    // The same generator state feeds nextRead and somePositions afterwards, so the order of these
    // calls fixes the whole sequence for a seed.
    return read;
}

// The next read: a few bytes changed, and the file up to four bytes longer or shorter.
Bytes nextRead(std::mt19937& random, const Bytes& before) {
    // The new read starts as a copy, so most bytes and positions stay equal to the old ones.
    Bytes after = before;
    // The new length is the old one plus a draw from 0 to 8, minus 4, so it changes by -4 to +4
    // and is never below 1. For example, size 3 with a draw of 0 gives max(1, -1) = 1. Bytes added
    // by resize are zero.
    after.resize(static_cast<std::size_t>(
        std::max(1, static_cast<int>(before.size()) + static_cast<int>(random() % 9) - 4)));
    for (auto& byte : after) {
        // Each byte, including any appended zeros, is replaced with probability one in five.
        if (random() % 5 == 0) {
            byte = static_cast<std::uint8_t>(random());
        }
    }
    // Returned by value; `before` is left untouched so the caller can still build the previous
    // snapshot from it.
    return after;
}

// About two thirds of the positions 1 .. length.
Positions somePositions(std::mt19937& random, std::int32_t length) {
    // The list comes out in ascending order, which the set-intersection in the kind-by-kind test
    // relies on; for a short length it may be empty.
    Positions some;
    for (std::int32_t p = 1; p <= length; ++p) {
        // A position is left out when the draw is divisible by 3, so about two in three are kept.
        if (random() % 3 != 0) {
            some.push_back(p);
        }
    }
    // The result only ever holds positions from 1 to `length`, never past the previous read's end.
    return some;
}

// Each copy of the comparison that this processor runs and the portable one, named by its
// instruction set: the program takes only one of them, the widest, and the others must agree
// with the definition too.
class NarrowingByKernel : public ::testing::TestWithParam<const PassKernel*> {
protected:
    // Runs one pass with the copy of the comparison named by this test's parameter rather than the
    // one the program would pick. The candidates are taken by value and moved on, so callers hand
    // over a freshly built set each time.
    static CandidateSet narrow(CandidateSet candidates, const Snapshot& current,
                               const Snapshot& previous, const PassCriteria& criteria) {
        return narrowCandidatesWith(*GetParam(), std::move(candidates), current, previous,
                                    criteria);
    }
};

// One instantiation per copy that kernelsUnderTest returns, named by the copy's own name so a
// failure shows which instruction set disagreed.
INSTANTIATE_TEST_SUITE_P(Kernels, NarrowingByKernel,
                         ::testing::ValuesIn(testing::kernelsUnderTest()),
                         [](const auto& row) { return std::string(row.param->name); });

// Every form of the candidate set, every size, type and comparison, both references, against
// the definition, on random reads that differ in a few bytes.
TEST_P(NarrowingByKernel, AgreesWithTheDefinitionOnRandomReads) {
    // A fixed seed makes every round, and so every failure message, repeatable.
    std::mt19937 random(7);
    // Entered values at the edges of the one-, two- and four-byte ranges, just outside them,
    // negative, fractional and far beyond every value, so each comparison meets a boundary.
    const std::vector<double> enteredValues{
        0, 1, 127, 128, 255, -1, -128, 65535, 2.5, -0.5, 4294967295.0, -2147483648.0, 1e12};
    for (int round = 0; round < 40; ++round) {
        // Lengths from 1 to 300.
        const auto length = static_cast<std::int32_t>(1 + random() % 300);
        // Kept mutable only so it can be handed to nextRead; it is not changed afterwards.
        Bytes before = randomRead(random, length);
        const Bytes after = nextRead(random, before);
        const Snapshot previous = Snapshot::fromBytes(before);
        const Snapshot current = Snapshot::fromBytes(after);
        // One subset per round is shared by the Bitmap, Sorted and AllBut forms, so those forms
        // are checked on the same candidates.
        const Positions some = somePositions(random, length);
        for (const auto form : {CandidateSet::Form::AllPositions, CandidateSet::Form::Bitmap,
                                CandidateSet::Form::Sorted, CandidateSet::Form::AllBut}) {
            // The AllPositions form can only stand for every position, so it is paired with the
            // full list instead of the subset.
            const Positions candidates = form == CandidateSet::Form::AllPositions
                                             ? CandidateSet::allPositions(length).positions()
                                             : some;
            // Steps through every size code from kOneByte to kFourBytes, including the three-byte
            // size, with each signedness, comparison and reference.
            for (std::int16_t size = kOneByte; size <= kFourBytes; ++size) {
                for (std::int16_t type = kUnsigned; type <= kSigned; ++type) {
                    for (std::int16_t op = kLessThan; op <= kNotEqual; ++op) {
                        for (std::int16_t compareTo = kPreviousValue; compareTo <= kEnteredValue;
                             ++compareTo) {
                            // The entered value is drawn afresh for each combination. When
                            // comparing with the previous read it goes unused but still advances
                            // the generator.
                            const PassCriteria criteria{
                                .dataSize = size,
                                .dataType = type,
                                .comparisonType = op,
                                .compareTo = compareTo,
                                .enteredValue = enteredValues[random() % enteredValues.size()]};
                            // candidatesInForm builds the same positions in the requested form, so
                            // any difference in the result comes from how that form is narrowed.
                            const CandidateSet kept =
                                narrow(candidatesInForm(form, candidates, length), current,
                                       previous, criteria);
                            // ASSERT stops at the first mismatch, so a single disagreement does
                            // not flood the output. The streamed fields identify the round and the
                            // combination.
                            ASSERT_EQ(kept.positions(),
                                      referencePass(current, previous, candidates, criteria))
                                << "round " << round << " size " << size << " type " << type
                                << " op " << op << " compareTo " << compareTo << " entered "
                                << criteria.enteredValue;
                        }
                    }
                }
            }
        }
    }
}

// ---- Eight-byte, floating-point and big-endian values, and changes by an amount ----

// The bytes of a value of `size` bytes (its bit pattern) in the given order.
Bytes bytesOf(std::uint64_t pattern, int size, bool bigEndian) {
    // Byte k receives bits 8k to 8k+7 of the pattern. In big-endian order it is stored at index
    // size-1-k instead. For example, 0x0102 at size 2 gives {0x02, 0x01} little-endian and {0x01,
    // 0x02} big-endian.
    Bytes bytes(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k) {
        // Bits above the top byte of `size` are dropped, so a pattern wider than the size is cut
        // to its low bytes.
        bytes[static_cast<std::size_t>(bigEndian ? size - 1 - k : k)] =
            static_cast<std::uint8_t>(pattern >> (8 * k));
    }
    return bytes;
}

// Lays out a float or a double by its bit pattern, so NaNs, signed zeros and infinities keep their
// exact bits.
template <typename Floating>
Bytes bytesOf(Floating value, bool bigEndian) {
    // Starts at zero so that, for a float, the four bytes of the pattern that memcpy does not
    // write hold no stray bits.
    std::uint64_t pattern = 0;
    std::memcpy(&pattern, &value, sizeof value);
    // `sizeof value` chooses 4 or 8 bytes, matching the four- or eight-byte floating-point size
    // used in the criteria.
    return bytesOf(pattern, sizeof value, bigEndian);
}

// Whether a pass keeps the value at position 1 of two reads, and whether the definition agrees
// at every position.
bool keepsFirstValue(const Bytes& before, const Bytes& now, const PassCriteria& criteria) {
    // Starts a pass from every position of `before`, so positions beyond the end of `now` cannot
    // be kept.
    const Snapshot previous = Snapshot::fromBytes(before);
    const Snapshot current = Snapshot::fromBytes(now);
    const CandidateSet kept = narrowCandidates(CandidateSet::allPositions(previous.length()),
                                               current, previous, criteria);
    // Besides answering for position 1, checks that the whole result matches the reference at
    // every position. This also covers the trailing positions whose values run past the end of the
    // read.
    EXPECT_EQ(kept.positions(),
              referencePass(current, previous,
                            CandidateSet::allPositions(previous.length()).positions(), criteria));
    // Position 1 is kept exactly when it heads the kept list.
    const Positions positions = kept.positions();
    return !positions.empty() && positions.front() == 1;
}

// A whole value going from `before` to `now`, at every size, sign and byte order where both
// are values. Amounts as large as the range of eight-byte values, and the edges where a
// subtraction modulo the size would wrap around.
TEST(ChangeBy, KeepsExactlyTheAmountWithoutWrappingAround) {
    // Offsets are relative to the range, so one table serves every size and signedness.
    struct Case {
        const char* name;
        // Offsets from the lowest (or highest, when negative) value of the size.
        Int128 before;
        Int128 now;
        Direction direction;
        // An offset from the range's width (2^bits - 1), when negative.
        Int128 amount;
        bool kept;
    };
    // Through the conversion below, -1 turns into the range's full width, which is the largest
    // change a value of the size can make.
    constexpr Int128 kFull = -1;  // the whole width of the range
    const std::vector<Case> cases{
        {"lowest to highest increased by the range", 0, -1, Direction::Increased, kFull, true},
        {"lowest to highest is no decrease by 1", 0, -1, Direction::Decreased, 1, false},
        {"lowest to highest changed by the range", 0, -1, Direction::Either, kFull, true},
        {"highest to lowest decreased by the range", -1, 0, Direction::Decreased, kFull, true},
        {"highest to lowest is no increase by 1", -1, 0, Direction::Increased, 1, false},
        {"highest to lowest changed by the range", -1, 0, Direction::Either, kFull, true},
        {"up by 1 from the lowest", 0, 1, Direction::Increased, 1, true},
        {"up by 1 is no decrease", 0, 1, Direction::Decreased, 1, false},
        {"down by 1 to the lowest", 1, 0, Direction::Decreased, 1, true},
        {"down by 1 changed by 1", -1, -2, Direction::Either, 1, true},
        {"up by 3 is no change by 2", 5, 8, Direction::Either, 2, false},
        {"unchanged increased by 0", 7, 7, Direction::Increased, 0, true},
        {"unchanged is no change by 1", 7, 7, Direction::Either, 1, false},
        {"more than the range", 0, -1, Direction::Either, kFull - 1, false},
    };
    // Covers every whole size including three and eight bytes. At eight bytes the width is 2^64 -
    // 1, which needs the 128-bit type used here.
    for (const std::int16_t size : {kOneByte, kTwoBytes, kThreeBytes, kFourBytes, kEightBytes}) {
        const int bits = 8 * size;
        for (const std::int16_t type : {kUnsigned, kSigned}) {
            // The lowest value is -2^(bits-1) when signed and 0 when unsigned. For one signed byte
            // that gives -128 and a width of 255.
            const Int128 lowest = type == kSigned ? -(Int128{1} << (bits - 1)) : 0;
            const Int128 width = (Int128{1} << bits) - 1;
            // Turns a table offset into a value. A non-negative offset counts up from the lowest
            // value, and a negative one counts back from one past the highest. For one signed
            // byte, -1 gives -128 + 255 + 1 - 1 = 127.
            const auto valueAt = [&](Int128 offset) {
                return offset >= 0 ? lowest + offset : lowest + width + 1 + offset;
            };
            for (const bool bigEndian : {false, true}) {
                for (const Case& c : cases) {
                    SCOPED_TRACE(::testing::Message()
                                 << c.name << ", size " << size << (type ? " signed" : "")
                                 << (bigEndian ? " big-endian" : ""));
                    // Turns a value into its bit pattern. Subtracting the lowest value gives its
                    // unsigned offset, and flipping the top bit maps that offset to two's
                    // complement when signed. For one signed byte, -128 gives 0 ^ 0x80 = 0x80, and
                    // 127 gives 0xFF ^ 0x80 = 0x7F.
                    const auto pattern = [&](Int128 value) {
                        return static_cast<std::uint64_t>(value - lowest) ^
                               (type == kSigned ? std::uint64_t{1} << (bits - 1) : 0);
                    };
                    // A negative amount is counted back from width + 1. So kFull becomes the
                    // width, and kFull - 1 becomes one less than the width, which the
                    // lowest-to-highest change exceeds by 1 and so must not keep.
                    const Int128 amount = c.amount < 0 ? width + 1 + c.amount : c.amount;
                    // Only the change is set; the comparison fields keep their defaults, so the
                    // pass is decided by the amount and direction. The amount is handed over as an
                    // exact whole number, so even amounts near 2^64 are not rounded.
                    const PassCriteria criteria{
                        .dataSize = size,
                        .dataType = type,
                        .byteOrder = bigEndian ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian,
                        .changeBy = ChangeBy{c.direction, exactWhole(amount)}};
                    // Both reads hold a single value at position 1, so the answer for that
                    // position is the answer for the case.
                    EXPECT_EQ(keepsFirstValue(bytesOf(pattern(valueAt(c.before)), size, bigEndian),
                                              bytesOf(pattern(valueAt(c.now)), size, bigEndian),
                                              criteria),
                              c.kept);
                }
            }
        }
    }
}

// A floating-point value against an entered number: = keeps what rounds to the number at its
// decimal places, halves away from zero; the ordering comparisons are exact; a NaN passes only
// != and an infinity is beyond every number.
TEST(FloatingPoint, RoundsForEqualityAndComparesExactlyOtherwise) {
    // `entered` is text, so the number of decimal places the user typed is part of the case.
    struct Case {
        const char* entered;
        std::int16_t op;
        double value;
        bool kept;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // These give the neighbouring double below or above a value. They tell apart values that lie a
    // single step inside or outside a rounding interval.
    const auto below = [](double value) { return std::nextafter(value, -kInfinity); };
    const auto above = [](double value) { return std::nextafter(value, kInfinity); };
    // Values that a float holds as well, unless the case says "double".
    const std::vector<Case> both{
        {"100", kEqual, 99.5, true},
        {"100", kEqual, 100.5, false},
        {"100", kEqual, 100.25, true},
        {"100", kNotEqual, 100.5, true},
        {"100", kNotEqual, 99.5, false},
        {"-100", kEqual, -100.5, false},
        {"-100", kEqual, -99.5, true},
        {"-100", kEqual, -100.25, true},
        {"0", kEqual, -0.0, true},
        {"0", kEqual, 0.0, true},
        {"0", kEqual, 0.5, false},
        {"0", kEqual, -0.5, false},
        {"0", kEqual, 0.25, true},
        {"-0.0", kEqual, 0.0, true},
        {"0.0", kEqual, 0.0625, false},
        {"-1.25e3", kEqual, -1250.5, false},
        {"-1.25e3", kEqual, -1249.5, true},
        {"-1.25e3", kEqual, -1250.0, true},
        {"2.5e-1", kEqual, 0.25, true},
        {"1e3", kEqual, 999.5, true},
        {"0", kLessThan, -0.0, false},
        {"0", kGreaterOrEqual, -0.0, true},
        {"0", kLessThan, -kInfinity, true},
        {"0", kGreaterThan, kInfinity, true},
        {"1e39", kEqual, kInfinity, false},
        {"1e39", kNotEqual, kInfinity, true},
        {"1e39", kLessThan, kInfinity, false},
        {"-1e39", kGreaterThan, -kInfinity, false},
        {"99.5", kEqual, 99.5, true},
        {"99.5", kEqual, 99.75, false},
        {"99.5", kLessOrEqual, 99.5, true},
        {"99.5", kLessThan, 99.5, false},
        {"5", kEqual, kNaN, false},
        {"5", kNotEqual, kNaN, true},
        {"5", kLessThan, kNaN, false},
        {"5", kGreaterOrEqual, kNaN, false},
    };
    // Where only a double's precision tells the ends of an interval apart.
    const std::vector<Case> doubles{
        {"100", kEqual, below(100.5), true},
        {"100", kEqual, below(99.5), false},
        {"1.25", kEqual, 1.245, true},  // 1.24500000000000010658...
        {"1.25", kEqual, below(1.245), false},
        {"1.25", kEqual, 1.255, true},  // 1.25499999999999989342...
        {"1.25", kEqual, above(1.255), false},
        {"-100", kEqual, above(-100.5), true},
        {"-100", kEqual, above(-99.5), false},
        {"0.1", kGreaterThan, 0.1, true},  // 0.1000000000000000055...
        {"0.1", kLessOrEqual, 0.1, false},
        {"0.1", kLessThan, below(0.1), true},
        {"9007199254740993", kLessThan, 0x1p53 + 2, false},
        {"9007199254740993", kGreaterThan, 0x1p53, false},
    };
    // Each case runs in both byte orders, and the shared cases run again as floats, so the rules
    // must hold for either size.
    for (const bool bigEndian : {false, true}) {
        for (const bool isDouble : {false, true}) {
            for (const Case& c : both) {
                SCOPED_TRACE(::testing::Message()
                             << c.entered << " op " << c.op << " value " << c.value
                             << (isDouble ? " double" : " float") << (bigEndian ? " big" : ""));
                // exactOf keeps the typed text's precision. With "0.0", for instance, 0.0625
                // rounds at one decimal place to 0.1 and so is not kept, while "0" keeps 0.25
                // because it rounds to 0.
                const PassCriteria criteria{
                    .dataSize = isDouble ? kEightBytes : kFourBytes,
                    .comparisonType = c.op,
                    .compareTo = kEnteredValue,
                    .numberKind = kFloatingPoint,
                    .byteOrder = bigEndian ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian,
                    .exactValue = exactOf(c.entered)};
                // The shared table holds only values a float stores exactly, so the cast changes
                // nothing and both sizes see the same number.
                const Bytes value = isDouble ? bytesOf(c.value, bigEndian)
                                             : bytesOf(static_cast<float>(c.value), bigEndian);
                // The same bytes serve as both reads, so only the comparison with the entered
                // number decides.
                EXPECT_EQ(keepsFirstValue(value, value, criteria), c.kept);
            }
        }
        // These run at eight bytes only. For example, 1.245 as a double lies just above 1.245, so
        // it rounds to 1.25 and is kept, while the double below it rounds to 1.24 and is not.
        for (const Case& c : doubles) {
            SCOPED_TRACE(::testing::Message() << c.entered << " op " << c.op << " value " << c.value
                                              << (bigEndian ? " big" : ""));
            const PassCriteria criteria{
                .dataSize = kEightBytes,
                .comparisonType = c.op,
                .compareTo = kEnteredValue,
                .numberKind = kFloatingPoint,
                .byteOrder = bigEndian ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian,
                .exactValue = exactOf(c.entered)};
            const Bytes value = bytesOf(c.value, bigEndian);
            EXPECT_EQ(keepsFirstValue(value, value, criteria), c.kept);
        }
    }
}

// Against the previous read every comparison is exact: -0 equals +0, a NaN equals nothing; a
// change by an amount rounds like an entered number.
TEST(FloatingPoint, ComparesWithThePreviousReadAsNumbers) {
    // `changeBy` is empty for plain comparisons with the previous read.
    struct Case {
        double before;
        double now;
        std::int16_t op;
        std::optional<ChangeBy> changeBy;
        bool kept;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // The amount stays text so its decimal places count. A rise of 1.25 matches "1.25", but
    // against "1.2" it rounds half away from zero to 1.3 and is not kept.
    const auto by = [](Direction direction, const char* amount) {
        return ChangeBy{direction, exactOf(amount)};
    };
    const std::vector<Case> cases{
        {0.0, -0.0, kEqual, {}, true},
        {0.0, -0.0, kLessThan, {}, false},
        {kNaN, kNaN, kEqual, {}, false},
        {kNaN, kNaN, kNotEqual, {}, true},
        {1.0, kNaN, kGreaterOrEqual, {}, false},
        {1.0, kInfinity, kGreaterThan, {}, true},
        {-kInfinity, -kInfinity, kEqual, {}, true},
        {100.0, 50.0, kEqual, by(Direction::Decreased, "50"), true},
        {100.0, 50.0, kEqual, by(Direction::Increased, "50"), false},
        {100.0, 50.0, kEqual, by(Direction::Either, "50"), true},
        // Down by 49.5 rounds to 50; down by 50.5 does not.
        {100.0, 50.5, kEqual, by(Direction::Decreased, "50"), true},
        {100.0, 49.5, kEqual, by(Direction::Decreased, "50"), false},
        {100.0, 50.5, kEqual, by(Direction::Decreased, "49"), false},
        {1.0, 2.25, kEqual, by(Direction::Increased, "1.2"), false},
        {1.0, 2.25, kEqual, by(Direction::Increased, "1.25"), true},
        {0.0, -0.0, kEqual, by(Direction::Increased, "0"), true},
        {1.0, kInfinity, kEqual, by(Direction::Increased, "1e39"), false},
        {kNaN, 1.0, kEqual, by(Direction::Either, "0"), false},
    };
    // The table is run as floats and doubles in both byte orders.
    for (const bool bigEndian : {false, true}) {
        for (const bool isDouble : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message()
                             << c.before << " to " << c.now << " op " << c.op
                             << (c.changeBy ? " by a change" : "") << (isDouble ? " double" : "")
                             << (bigEndian ? " big" : ""));
                // compareTo is left at its default, so plain cases compare with the previous read.
                // With a change set, the comparison field still appears in the row but the
                // amount's rounding governs the result.
                const PassCriteria criteria{
                    .dataSize = isDouble ? kEightBytes : kFourBytes,
                    .comparisonType = c.op,
                    .numberKind = kFloatingPoint,
                    .byteOrder = bigEndian ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian,
                    .changeBy = c.changeBy};
                // Builds both reads at the same size and order, so the previous and current values
                // are laid out alike.
                const auto bytes = [&](double value) {
                    return isDouble ? bytesOf(value, bigEndian)
                                    : bytesOf(static_cast<float>(value), bigEndian);
                };
                EXPECT_EQ(keepsFirstValue(bytes(c.before), bytes(c.now), criteria), c.kept);
            }
        }
    }
}

// Floats compared for = and != with the previous read are decided 64 positions at a time from
// the bytes: each pair of bit patterns where the bytes and the numbers disagree (zeros of either
// sign, NaNs equal to their own bits, infinities next to NaNs), at every place a float can take
// across a block's edge, in an otherwise unchanged read and with the bytes around it changed.
TEST_P(NarrowingByKernel, DecidesFloatsAgainstThePreviousReadAtEveryPlaceInABlock) {
    // Each pair is two raw float bit patterns. They are either equal as bytes but not as numbers,
    // like NaNs, or unequal as bytes but equal as numbers, like +0 and -0, or neighbours across
    // such a border.
    struct Pair {
        std::uint32_t before;
        std::uint32_t now;
    };
    const std::vector<Pair> pairs{
        {0x7FC00000, 0x7FC00000},  // a NaN, the same bits
        {0x7F800001, 0x7F800001},  // a NaN whose mantissa is all in its lowest byte
        {0xFF800100, 0xFF800100},  // a negative NaN, the mantissa in the second byte
        {0x7F800000, 0x7F800000},  // infinity
        {0xFF800000, 0xFF800000},  // minus infinity
        {0x7F800000, 0x7F800001},  // infinity, then a NaN
        {0x00000000, 0x80000000},  // +0, then -0
        {0x80000000, 0x00000000},  // -0, then +0
        {0x00000000, 0x00000001},  // +0, then the smallest subnormal
        {0x00800000, 0x00800000},  // the smallest normal number
        {0x3F800000, 0xBF800000},  // 1, then -1
    };
    // 200 bytes is enough room for offsets up to 135 plus four bytes of float, with every filler
    // position on either side.
    constexpr std::int32_t kLength = 200;
    const Positions all = CandidateSet::allPositions(kLength).positions();
    for (const bool bigEndian : {false, true}) {
        for (const bool aroundChanged : {false, true}) {
            for (const Pair& pair : pairs) {
                // Byte offsets 56 to 135 place the four bytes before, across and after the offsets
                // 64 and 128, so a float lands on every place next to both edges.
                for (std::int32_t at = 56; at < 136; ++at) {
                    // Both reads are filled with the same byte, so away from the pair and the
                    // flipped byte every position compares equal.
                    Bytes before(kLength, 0x41);
                    Bytes now = before;
                    if (aroundChanged) {
                        // Flipping the byte just before the float also changes the neighbouring
                        // positions whose four bytes include it. Those positions must then be
                        // decided by their bytes while the pair is decided as numbers.
                        now[static_cast<std::size_t>(at - 1)] ^= 1;
                    }
                    const Bytes was = bytesOf(pair.before, 4, bigEndian);
                    const Bytes is = bytesOf(pair.now, 4, bigEndian);
                    // The pair is written at 0-based offset `at`, that is at position at+1, after
                    // any flip. The flipped byte at at-1 lies outside the four bytes written.
                    std::ranges::copy(was, before.begin() + at);
                    std::ranges::copy(is, now.begin() + at);
                    const Snapshot previous = Snapshot::fromBytes(before);
                    const Snapshot current = Snapshot::fromBytes(now);
                    for (const std::int16_t op : {kEqual, kNotEqual}) {
                        const PassCriteria criteria{.dataSize = kFourBytes,
                                                    .comparisonType = op,
                                                    .numberKind = kFloatingPoint,
                                                    .byteOrder = bigEndian
                                                                     ? ByteOrder::kBigEndian
                                                                     : ByteOrder::kLittleEndian};
                        // The whole result is compared with the reference at every position. So
                        // the filler positions, and those overlapping the float partly, are
                        // checked as well as the float's own position.
                        EXPECT_EQ(
                            narrow(CandidateSet::allPositions(kLength), current, previous, criteria)
                                .positions(),
                            referencePass(current, previous, all, criteria))
                            << std::hex << pair.before << " to " << pair.now << std::dec
                            << " at byte " << at << " op " << op << (bigEndian ? " big" : "")
                            << (aroundChanged ? " with a byte before it changed" : "");
                    }
                }
            }
        }
    }
}

// A double holds 2^60 and 2^60 + 1 alike; eight-byte values are told apart exactly, with each
// other and with an entered number, at the ends of both ranges too.
TEST(EightBytes, CompareExactly) {
    // `entered` is read as a whole number exactly. Values such as 2^60 + 1 that a double cannot
    // hold therefore stay distinct.
    struct Case {
        std::int16_t type;
        std::uint64_t before;
        std::uint64_t now;
        std::int16_t op;
        std::int16_t compareTo;
        const char* entered;
        bool kept;
    };
    // Values at 2^60 and one above it fall on the same double, so only an exact comparison
    // separates them.
    constexpr std::uint64_t kTwoTo60 = std::uint64_t{1} << 60;
    constexpr std::uint64_t kTop = ~std::uint64_t{0};
    // This is the lowest signed eight-byte value. As unsigned it is 2^63, so one less than it is
    // the highest signed value, and the last two cases order those values oppositely by
    // signedness.
    constexpr std::uint64_t kLowestSigned = std::uint64_t{1} << 63;
    const std::vector<Case> cases{
        {kUnsigned, kTwoTo60, kTwoTo60 + 1, kEqual, kPreviousValue, "", false},
        {kUnsigned, kTwoTo60, kTwoTo60 + 1, kGreaterThan, kPreviousValue, "", true},
        {kUnsigned, 0, kTwoTo60, kEqual, kEnteredValue, "1152921504606846977", false},
        {kUnsigned, 0, kTwoTo60 + 1, kEqual, kEnteredValue, "1152921504606846977", true},
        {kUnsigned, 0, kTwoTo60, kLessThan, kEnteredValue, "1152921504606846976.5", true},
        {kUnsigned, 0, kTwoTo60 + 1, kLessThan, kEnteredValue, "1152921504606846976.5", false},
        {kUnsigned, 0, kTop, kEqual, kEnteredValue, "18446744073709551615", true},
        {kUnsigned, 0, kTop - 1, kEqual, kEnteredValue, "18446744073709551615", false},
        {kUnsigned, 0, kTop, kLessThan, kEnteredValue, "1e30", true},
        {kUnsigned, 0, kTop, kGreaterThan, kEnteredValue, "-1", true},
        {kSigned, 0, kTop, kEqual, kEnteredValue, "-1", true},
        {kSigned, 0, kLowestSigned, kEqual, kEnteredValue, "-9223372036854775808", true},
        {kSigned, 0, kLowestSigned + 1, kLessOrEqual, kEnteredValue, "-9223372036854775808", false},
        {kSigned, kLowestSigned - 1, kLowestSigned, kLessThan, kPreviousValue, "", true},
        {kUnsigned, kLowestSigned - 1, kLowestSigned, kLessThan, kPreviousValue, "", false},
    };
    // Each case runs in both byte orders, and bytesOf lays out the eight-byte values to match.
    for (const bool bigEndian : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.before << " to " << c.now << " op " << c.op
                                              << " " << c.entered << (bigEndian ? " big" : ""));
            // compareTo picks either the previous read or the exact entered number. The entered
            // text is parsed as a whole number.
            const PassCriteria criteria{
                .dataSize = kEightBytes,
                .dataType = c.type,
                .comparisonType = c.op,
                .compareTo = c.compareTo,
                .byteOrder = bigEndian ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian,
                .exactValue = valueOfKind(c.entered, kWholeNumber).value()};
            EXPECT_EQ(keepsFirstValue(bytesOf(c.before, 8, bigEndian), bytesOf(c.now, 8, bigEndian),
                                      criteria),
                      c.kept);
        }
    }
}

// Every new kind, size, byte order, comparison and change against the definition, on random
// reads sprinkled with the values where the rules have their edges.
TEST(Narrowing, AgreesWithTheDefinitionForEveryKindOnRandomReads) {
    // A different seed from the kernel test, so the two random tests see different reads.
    std::mt19937 random(11);
    // Whole-number inputs include a fraction, a hexadecimal literal, values beyond eight bytes and
    // the largest unsigned eight-byte value.
    const std::vector<std::string> wholeNumbers{
        "0",   "1",    "255",  "-1",   "1152921504606846977",
        "2.5", "-128", "1e30", "0x7F", "18446744073709551615"};
    // Floating-point inputs span rounding at decimal places, signed zero, values past the float
    // range and the smallest subnormals.
    const std::vector<std::string> floatingNumbers{"100",  "1.25", "-100",   "0",   "-1.25e3",
                                                   "0.5",  "1e39", "1e-45",  "0.1", "3.4028235e38",
                                                   "99.5", "-0.0", "5e-324", "7"};
    const std::vector<std::string> amounts{"0", "1", "2", "255", "0x100", "128"};
    const std::vector<std::string> floatingAmounts{"0", "1", "0.5", "2.5", "100", "1e-45"};
    // These values are written into the reads so that edge cases appear far more often than random
    // bytes would give them.
    const std::vector<double> special{0.0,
                                      -0.0,
                                      99.5,
                                      100.5,
                                      -100.5,
                                      -99.5,
                                      1.25,
                                      0.5,
                                      7.0,
                                      1e39,
                                      0.1,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      5e-324,
                                      2.5};
    // One layout of values under test: a size, a number kind and a byte order.
    struct Kind {
        std::int16_t size;
        std::int16_t numberKind;
        std::int16_t byteOrder;
    };
    // For each byte order there are five whole-number sizes plus four- and eight-byte floating
    // point, so 14 kinds in all.
    std::vector<Kind> kinds;
    for (const std::int16_t order : {ByteOrder::kLittleEndian, ByteOrder::kBigEndian}) {
        for (const std::int16_t size :
             {kOneByte, kTwoBytes, kThreeBytes, kFourBytes, kEightBytes}) {
            kinds.push_back({size, kWholeNumber, order});
        }
        kinds.push_back({kFourBytes, kFloatingPoint, order});
        kinds.push_back({kEightBytes, kFloatingPoint, order});
    }
    // Six rounds of lengths 1 to 400, since each round runs every kind through every form.
    for (int round = 0; round < 6; ++round) {
        const auto length = static_cast<std::int32_t>(1 + random() % 400);
        Bytes before = randomRead(random, length);
        // Edge values, as floats and doubles in either order, here and there.
        for (int sprinkled = 0; sprinkled < length / 16; ++sprinkled) {
            const double value = special[random() % special.size()];
            const bool bigEndian = random() % 2 == 0;
            // Each value is written as a float or a double in either byte order, independently of
            // the kind under test. Every kind therefore also meets foreign layouts.
            const Bytes bytes = random() % 2 == 0 ? bytesOf(value, bigEndian)
                                                  : bytesOf(static_cast<float>(value), bigEndian);
            // The offset can fall near the end, where the loop below stops at the read's last byte
            // and leaves a value cut short.
            const std::size_t at = random() % before.size();
            for (std::size_t k = 0; k < bytes.size() && at + k < before.size(); ++k) {
                before[at + k] = bytes[k];
            }
        }
        // The next read is made after sprinkling, so some special values survive unchanged into it
        // and some are overwritten.
        const Bytes after = nextRead(random, before);
        const Snapshot previous = Snapshot::fromBytes(before);
        const Snapshot current = Snapshot::fromBytes(after);
        const Positions some = somePositions(random, length);
        for (const Kind& kind : kinds) {
            const bool floating = kind.numberKind == kFloatingPoint;
            // For each signedness, this collects every comparison against both references, then
            // one change in each direction.
            std::vector<PassCriteria> passes;
            for (std::int16_t type = kUnsigned; type <= kSigned; ++type) {
                for (std::int16_t op = kLessThan; op <= kNotEqual; ++op) {
                    for (std::int16_t compareTo = kPreviousValue; compareTo <= kEnteredValue;
                         ++compareTo) {
                        const auto& numbers = floating ? floatingNumbers : wholeNumbers;
                        const std::string& entered = numbers[random() % numbers.size()];
                        // The same text feeds both the double and the exact value, so the two stay
                        // consistent. For floating kinds the signedness is still set but the kind
                        // decides how bytes are read.
                        passes.push_back(
                            {.dataSize = kind.size,
                             .dataType = type,
                             .comparisonType = op,
                             .compareTo = compareTo,
                             .enteredValue = enteredValue(entered),
                             .numberKind = kind.numberKind,
                             .byteOrder = kind.byteOrder,
                             .exactValue = valueOfKind(entered, kind.numberKind).value()});
                    }
                }
                for (const Direction direction :
                     {Direction::Increased, Direction::Decreased, Direction::Either}) {
                    const auto& given = floating ? floatingAmounts : amounts;
                    const std::string& amount = given[random() % given.size()];
                    // A change pass leaves the comparison fields at their defaults and is decided
                    // by the direction and amount. The amount text is parsed for the kind, so
                    // "0x100" and "1e-45" go through the kind's own parsing.
                    passes.push_back(
                        {.dataSize = kind.size,
                         .dataType = type,
                         .numberKind = kind.numberKind,
                         .byteOrder = kind.byteOrder,
                         .changeBy =
                             ChangeBy{direction, changeAmount(amount, kind.numberKind).value()}});
                }
            }
            for (const PassCriteria& criteria : passes) {
                // The definition once for every position; each form keeps its candidates of it.
                const Positions all = CandidateSet::allPositions(length).positions();
                const Positions expectedAll = referencePass(current, previous, all, criteria);
                for (const auto form :
                     {CandidateSet::Form::AllPositions, CandidateSet::Form::Bitmap,
                      CandidateSet::Form::Sorted, CandidateSet::Form::AllBut}) {
                    const bool every = form == CandidateSet::Form::AllPositions;
                    const Positions& candidates = every ? all : some;
                    Positions expected;
                    // Intersecting with the candidates gives what a pass from those candidates
                    // must keep. This needs both lists in ascending order, which allPositions and
                    // somePositions provide.
                    std::ranges::set_intersection(expectedAll, candidates,
                                                  std::back_inserter(expected));
                    const CandidateSet kept = narrowCandidates(
                        candidatesInForm(form, candidates, length), current, previous, criteria);
                    // Stops at the first disagreement and names the kind, signedness, comparison,
                    // reference and whether a change was set.
                    ASSERT_EQ(kept.positions(), expected)
                        << "round " << round << " size " << kind.size << " kind " << kind.numberKind
                        << " order " << kind.byteOrder << " type " << criteria.dataType << " op "
                        << criteria.comparisonType << " compareTo " << criteria.compareTo
                        << (criteria.changeBy ? " by a change" : "");
                }
            }
        }
    }
}

// A pass keeps its result in the smallest form: the positions kept when few are, those dropped
// when few are, a bitmap otherwise.
TEST(Narrowing, AResultTakesTheSmallestForm) {
    // 10,000 bytes of zero, so which positions change is fully set by the writes below.
    const Bytes before(10000, 0);
    Bytes after = before;
    // A single change at offset 99, that is position 100, in the first half. It is the only change
    // inside the first 5,000 positions.
    after[99] = 1;
    // Every second byte from offset 5000 changes, 2,500 changes in the second half.
    for (std::size_t at = 5000; at < 10000; at += 2) {
        after[at] = 1;
    }
    const Snapshot previous = Snapshot::fromBytes(before);
    const Snapshot current = Snapshot::fromBytes(after);
    // With 1-byte default size, != keeps changed positions and = keeps unchanged ones.
    const PassCriteria notEqual{.comparisonType = kNotEqual};
    const PassCriteria equal{.comparisonType = kEqual};
    struct Case {
        const char* name;
        std::int32_t length;
        PassCriteria criteria;
        CandidateSet::Form form;
        std::int32_t count;
    };
    // For the first 5,000 positions, != keeps only position 100 as a short list and = keeps 4,999
    // as a list of the one dropped. Over all 10,000 positions, = keeps 10,000 - 2,501 = 7,499, too
    // many either way, so a bitmap.
    for (const Case& c : {Case{"few kept", 5000, notEqual, CandidateSet::Form::Sorted, 1},
                          Case{"few dropped", 5000, equal, CandidateSet::Form::AllBut, 4999},
                          Case{"half kept", 10000, equal, CandidateSet::Form::Bitmap, 7499}}) {
        SCOPED_TRACE(c.name);
        // allPositions with a shorter length restricts the pass to the first half, so the second
        // half's changes do not count in the first two cases.
        const CandidateSet kept =
            narrowCandidates(CandidateSet::allPositions(c.length), current, previous, c.criteria);
        EXPECT_EQ(kept.form(), c.form);
        EXPECT_EQ(kept.count(), c.count);
        EXPECT_EQ(kept.positions(),
                  referencePass(current, previous, CandidateSet::allPositions(c.length).positions(),
                                c.criteria));
        // Whatever form is chosen, its storage stays within one bit per position plus 8 bytes.
        EXPECT_LE(kept.storageBytes(), static_cast<std::size_t>(c.length) / 8 + 8);
    }
}

// A first pass compares a stretch of positions at a time and lists what passes (or what fails)
// until a bitmap is the smaller form. Changes that start sparse and turn dense, or the other way
// round, and values that straddle the border of two stretches must come out exactly as one
// whole pass, whether the pass keeps the changed positions (!=) or the others (=).
TEST_P(NarrowingByKernel, AFirstPassKeepsEveryChangeWhereverTheFormChanges) {
    // A stretch is 4,096 × 64 = 262,144 positions. The read is three stretches and a partial
    // fourth of 1,000.
    constexpr std::int32_t kStretch = 4096 * 64;
    constexpr std::int32_t kLength = 3 * kStretch + 1000;
    struct Layout {
        const char* name;
        // `denseFrom` and `denseTo` are 0-based byte offsets, end exclusive. Setting both to 0
        // leaves no dense run.
        std::int32_t denseFrom;  // every byte from here on changes (0-based)
        std::int32_t denseTo;
        CandidateSet::Form keepingChanged;
        CandidateSet::Form keepingUnchanged;
    };
    // Dense changes starting just past the first stretch, ending just before its end, or never.
    // Only the last layout keeps changes sparse enough for a list.
    for (const Layout& layout : {Layout{"sparse, then dense", kStretch + 5, kLength,
                                        CandidateSet::Form::Bitmap, CandidateSet::Form::Bitmap},
                                 Layout{"dense, then sparse", 0, kStretch - 3,
                                        CandidateSet::Form::Bitmap, CandidateSet::Form::Bitmap},
                                 Layout{"sparse throughout", 0, 0, CandidateSet::Form::Sorted,
                                        CandidateSet::Form::AllBut}}) {
        SCOPED_TRACE(layout.name);
        Bytes before(kLength, 7);
        Bytes after = before;
        for (std::int32_t at = 0; at < kLength; ++at) {
            const bool dense = at >= layout.denseFrom && at < layout.denseTo;
            // A change on the last byte of each stretch lets values of several bytes straddle.
            if (dense || at % 997 == 0 || at % kStretch == kStretch - 1) {
                after[static_cast<std::size_t>(at)] = 9;
            }
        }
        // Sizes 1 and 4, so the four-byte values that straddle a stretch border are exercised.
        for (const std::int16_t size : {kOneByte, kFourBytes}) {
            for (const bool keepingChanged : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << "size " << size << (keepingChanged ? " !=" : " ="));
                Positions expected;
                // Expected positions are built straight from the bytes. A position is changed when
                // any byte it covers differs.
                for (std::int32_t position = 1; position <= kLength; ++position) {
                    const auto first = static_cast<std::size_t>(position - 1);
                    // Near the end the covered range is cut at the read's length. Both reads have
                    // the same length, so the missing bytes cannot make a position differ.
                    const auto last =
                        std::min(first + static_cast<std::size_t>(size), before.size());
                    // A position is kept when "bytes are equal" disagrees with keepingChanged.
                    // Under != the differing positions are kept; under = the equal ones are kept.
                    if (std::equal(before.begin() + first, before.begin() + last,
                                   after.begin() + first) != keepingChanged) {
                        expected.push_back(position);
                    }
                }
                const std::int16_t op = keepingChanged ? kNotEqual : kEqual;
                // Fresh snapshots are made for each pass from the same bytes, so no pass sees
                // another's result.
                const CandidateSet kept =
                    narrow(CandidateSet::allPositions(kLength), Snapshot::fromBytes(after),
                           Snapshot::fromBytes(before),
                           PassCriteria{.dataSize = size, .comparisonType = op});
                // The expected form depends on which positions are kept. With sparse changes the
                // != result is a short list and the = result is a list of what was dropped;
                // otherwise a bitmap.
                EXPECT_EQ(kept.form(),
                          keepingChanged ? layout.keepingChanged : layout.keepingUnchanged);
                EXPECT_EQ(kept.count(), static_cast<std::int32_t>(expected.size()));
                EXPECT_EQ(kept.positions(), expected);
            }
        }
    }
}

TEST(Narrowing, TellsHowFarALongPassHasCome) {
    // 9 << 20 is 9,437,184 positions, enough for a pass to report its progress more than once.
    constexpr std::int32_t kLength = 9 << 20;
    const Snapshot read = Snapshot::fromBytes(Bytes(kLength, 3));
    // The same pass runs from the AllPositions form and from an explicit sorted list of every
    // position, so both paths must report.
    for (const auto& candidates : {CandidateSet::allPositions(kLength),
                                   CandidateSet::fromPositions(testing::sortedList(
                                       CandidateSet::allPositions(kLength).positions()))}) {
        // Each report is recorded as how many are done and the total.
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;
        const CandidateSet kept = narrowCandidates(
            candidates, read, read, PassCriteria{.comparisonType = kEqual},
            [&](std::int64_t done, std::int64_t total) { reports.emplace_back(done, total); });
        EXPECT_EQ(kept.count(), kLength);
        // At least two reports for a pass this long.
        ASSERT_GE(reports.size(), 2u);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            // Within each pass, done never exceeds total and rises strictly from one report to the
            // next.
            EXPECT_LE(reports[i].first, reports[i].second);
            if (i > 0) {
                EXPECT_GT(reports[i].first, reports[i - 1].first);
            }
        }
    }
    // A pass over 100 positions must not call the callback at all.
    bool toldOfSmallPass = false;
    // PassCriteria{} uses every default; only the absence of reports is checked.
    narrowCandidates(CandidateSet::allPositions(100), read, read, PassCriteria{},
                     [&](std::int64_t, std::int64_t) { toldOfSmallPass = true; });
    EXPECT_FALSE(toldOfSmallPass);
}

// ---- The choice of copy ----

// The choice on processors told as the features they have.
TEST(KernelChoice, TakesTheWidestCopyTheProcessorRunsOrTheOneAUserNames) {
    using enum KernelChoice::Refusal;
    // The last built copy is taken as the widest, and a processor with every feature is expected
    // to get it.
    const PassKernel* widest = builtKernels().back();
    struct Case {
        const char* name;
        FeatureSet processor;
        std::string_view requested;
        const PassKernel* expected;
        KernelChoice::Refusal refusal;
    };
    // A processor with no features gets the baseline copy. Names are matched as given, so
    // "BASELINE" is unknown. An unknown name is refused as UnknownName and falls back to the copy
    // the processor would get anyway.
    std::vector<Case> cases{
        {"no feature at all", 0, "", &kBaselinePass, None},
        {"every feature", ~FeatureSet{0}, "", widest, None},
        {"the baseline named", ~FeatureSet{0}, "baseline", &kBaselinePass, None},
        {"an unknown name", ~FeatureSet{0}, "avx1024", widest, UnknownName},
        {"a name of the wrong case", ~FeatureSet{0}, "BASELINE", widest, UnknownName}};
#if defined(__x86_64__)
    // Each copy's builtFor is the feature set it needs, so a processor with exactly those features
    // must run it.
    const FeatureSet avx2 = kAvx2Pass.builtFor;
    const FeatureSet avx512 = kAvx512Pass.builtFor;
    // On x86-64 only. An AVX-512 request on an AVX2-only processor is refused as NotRunnable and
    // gets the AVX2 copy. Without BMI2, neither wide copy is taken and the baseline is chosen.
    // Without POPCNT, the named AVX-512 copy is refused and the baseline is chosen.
    cases.insert(
        cases.end(),
        {{"what AVX2's copy is built for", avx2, "", &kAvx2Pass, None},
         {"AVX2 named", ~FeatureSet{0}, "avx2", &kAvx2Pass, None},
         {"AVX-512 named, but only AVX2 there", avx2, "avx512", &kAvx2Pass, NotRunnable},
         {"AVX-512 and AVX2 but no BMI2", avx512 & ~featureBit("bmi2"), "", &kBaselinePass, None},
         {"AVX-512 named, but no POPCNT", avx512 & ~featureBit("popcnt"), "avx512", &kBaselinePass,
          NotRunnable}});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // chooseKernel takes the processor's features and a requested name, where an empty name
        // asks for the automatic choice.
        const KernelChoice choice = chooseKernel(c.processor, c.requested);
        // Copies are compared by name, so the failure output says which one was picked.
        EXPECT_EQ(choice.kernel->name, c.expected->name);
        // The refusal enum is cast to int so gtest can print it.
        EXPECT_EQ(static_cast<int>(choice.refusal), static_cast<int>(c.refusal));
    }
}

// A target region that names feature <name> lets the compiler use its instructions anywhere in
// that copy: the copy must never be taken on a processor without it, named or not.
TEST(KernelChoice, NeverTakesACopyOnAProcessorWithoutAFeatureItsTargetAllows) {
    // Checks every built copy, not only the ones the current processor runs.
    for (const PassKernel* kernel : builtKernels()) {
        SCOPED_TRACE(kernel->name);
        // An empty target marks the baseline copy, which needs no feature and is not checked
        // further.
        if (kernel->target.empty()) {
            EXPECT_EQ(kernel, &kBaselinePass) << "every copy but the baseline has a target";
            continue;
        }
        // The target is a comma-separated list of feature names, each checked on its own.
        std::istringstream names{std::string(kernel->target)};
        for (std::string name; std::getline(names, name, ',');) {
            SCOPED_TRACE(name);
            // featureBit returns 0 for a name it does not know. The ASSERT stops this kernel's
            // check there, because a zero bit would make the checks below pass vacuously.
            const FeatureSet feature = featureBit(name);
            ASSERT_NE(feature, 0u) << "a feature that the processor check does not know";
            // A processor with every feature except this one.
            const FeatureSet lacking = ~feature;
            // runsOn must refuse the copy when a single feature its target names is missing.
            EXPECT_FALSE(runsOn(*kernel, lacking));
            // Both the automatic choice and a request naming this very copy must end on a copy
            // whose builtFor lacks the missing feature.
            for (const std::string_view requested : {std::string_view(), kernel->name}) {
                EXPECT_EQ(chooseKernel(lacking, requested).kernel->builtFor & feature, 0u)
                    << "requested: " << requested;
            }
        }
    }
}

}  // namespace
}  // namespace trovelight
