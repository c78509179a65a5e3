// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/candidate_set.h"

#include <gtest/gtest.h>

namespace trovelight {
namespace {

using Positions = std::vector<std::int32_t>;

TEST(CandidateSet, ANewSearchStoresNothingPerPosition) {
    // A set of every position from 1 to the count stores nothing per position, and its last
    // position is the count itself.
    const CandidateSet all = CandidateSet::allPositions(1'000'000);
    EXPECT_EQ(all.form(), CandidateSet::Form::AllPositions);
    EXPECT_EQ(all.count(), 1'000'000);
    EXPECT_EQ(all.storageBytes(), 0u);
    EXPECT_EQ(all.lastPosition(), 1'000'000);
    // Positions count from 1, so a set of 3 lists 1, 2 and 3.
    EXPECT_EQ(CandidateSet::allPositions(3).positions(), (Positions{1, 2, 3}));
}

TEST(CandidateSet, EmptyMeansNoSearchIsRunning) {
    // A default set, a count of zero, an empty list and a bitmap of 100 positions with no bit set
    // all become the same Empty form.
    for (const CandidateSet& set :
         {CandidateSet(), CandidateSet::allPositions(0), CandidateSet::fromPositions({}),
          CandidateSet::fromBitmap({0, 0}, 100)}) {
        EXPECT_TRUE(set.empty());
        EXPECT_EQ(set.count(), 0);
        EXPECT_EQ(set.form(), CandidateSet::Form::Empty);
        EXPECT_TRUE(set.positions().empty());
    }
}

TEST(CandidateSet, ABitmapListsItsPositionsInOrderAcrossWords) {
    BitmapWords words(2, ~std::uint64_t{0});
    // Bit i of word w stands for position 64 × w + i + 1: the full first word gives 1 to 64, and
    // bits 0 and 2 of word 1 give 65 and 67, 66 positions in all; bits for 68 to 70 are clear.
    words[1] = 0b101;  // positions 65 and 67
    const CandidateSet set = CandidateSet::fromBitmap(words, 70);
    ASSERT_EQ(set.form(), CandidateSet::Form::Bitmap);
    EXPECT_EQ(set.count(), 66);
    const Positions positions = set.positions();
    EXPECT_EQ(positions.front(), 1);
    EXPECT_EQ(positions[63], 64);
    EXPECT_EQ(positions[64], 65);
    EXPECT_EQ(positions.back(), 67);
    EXPECT_EQ(set.lastPosition(), 67);
}

TEST(CandidateSet, ASparseBitmapBecomesASortedArray) {
    BitmapWords words(100, 0);
    // 64 × 3 + 5 + 1 = 198 and 64 × 99 + 63 + 1 = 6400; with two positions set out of 6400 the set
    // is kept as a sorted list.
    words[3] = std::uint64_t{1} << 5;    // position 198
    words[99] = std::uint64_t{1} << 63;  // position 6400
    const CandidateSet set = CandidateSet::fromBitmap(words, 6400);
    EXPECT_EQ(set.form(), CandidateSet::Form::Sorted);
    EXPECT_EQ(set.positions(), (Positions{198, 6400}));
    EXPECT_EQ(set.lastPosition(), 6400);
}

TEST(CandidateSet, ANearlyFullBitmapListsWhatItLacks) {
    BitmapWords words(100, ~std::uint64_t{0});
    words[3] &= ~(std::uint64_t{1} << 5);  // position 198
    // Word 99 covers 6337 to 6400; bits 0 to 2 give 6337 to 6339, so 6340, the extent, is clear,
    // and with 198 that leaves 6338 positions.
    words[99] = 0b111;                     // positions 6337 .. 6339 of 6340
    const CandidateSet set = CandidateSet::fromBitmap(words, 6340);
    ASSERT_EQ(set.form(), CandidateSet::Form::AllBut);
    EXPECT_EQ(set.count(), 6338);
    EXPECT_EQ(set.excludedPositions(), (PositionList{198, 6340}));
    // The two missing positions take less room than a bitmap of 6340 bits, 792 bytes.
    EXPECT_LT(set.storageBytes(), 6340u / 8);
    EXPECT_EQ(set.lastPosition(), 6339);
    const Positions positions = set.positions();
    EXPECT_EQ(positions.size(), 6338u);
    EXPECT_EQ(positions[196], 197);
    EXPECT_EQ(positions[197], 199);
    EXPECT_EQ(positions.back(), 6339);
}

TEST(CandidateSet, EveryPositionButSomeIsBoundedByTheExtent) {
    // Exclusions are taken from 1 to 5; excluding nothing gives the plain all-positions form, and
    // excluding all gives Empty.
    EXPECT_EQ(CandidateSet::allPositionsBut(5, {1, 5}).positions(), (Positions{2, 3, 4}));
    EXPECT_EQ(CandidateSet::allPositionsBut(5, {2, 3, 4, 5}).lastPosition(), 1);
    EXPECT_EQ(CandidateSet::allPositionsBut(5, {}).form(), CandidateSet::Form::AllPositions);
    const CandidateSet none = CandidateSet::allPositionsBut(3, {1, 2, 3});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.form(), CandidateSet::Form::Empty);
}

TEST(CandidateSet, TheFormDoesNotChangeEquality) {
    BitmapWords words{0b1111};
    // Sets compare by the positions they hold, whatever form each was built in: a full four-bit
    // bitmap, a list of 1 to 4, or all but 3.
    EXPECT_EQ(CandidateSet::fromBitmap(words, 4), CandidateSet::allPositions(4));
    EXPECT_EQ(CandidateSet::fromPositions({1, 2, 3, 4}), CandidateSet::allPositions(4));
    EXPECT_EQ(CandidateSet::allPositionsBut(4, {3}), CandidateSet::fromPositions({1, 2, 4}));
}

}  // namespace
}  // namespace trovelight
