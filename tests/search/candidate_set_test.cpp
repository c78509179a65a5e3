// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/candidate_set.h"

#include <gtest/gtest.h>

namespace trovelight {
namespace {

using Positions = std::vector<std::int32_t>;

TEST(CandidateSet, ANewSearchStoresNothingPerPosition) {
    const CandidateSet all = CandidateSet::allPositions(1'000'000);
    EXPECT_EQ(all.form(), CandidateSet::Form::AllPositions);
    EXPECT_EQ(all.count(), 1'000'000);
    EXPECT_EQ(all.storageBytes(), 0u);
    EXPECT_EQ(all.lastPosition(), 1'000'000);
    EXPECT_EQ(CandidateSet::allPositions(3).positions(), (Positions{1, 2, 3}));
}

TEST(CandidateSet, EmptyMeansNoSearchIsRunning) {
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
    words[3] = std::uint64_t{1} << 5;    // position 198
    words[99] = std::uint64_t{1} << 63;  // position 6400
    const CandidateSet set = CandidateSet::fromBitmap(words, 6400);
    EXPECT_EQ(set.form(), CandidateSet::Form::Sorted);
    EXPECT_EQ(set.positions(), (Positions{198, 6400}));
    EXPECT_EQ(set.lastPosition(), 6400);
}

TEST(CandidateSet, TheFormDoesNotChangeEquality) {
    BitmapWords words{0b1111};
    EXPECT_EQ(CandidateSet::fromBitmap(words, 4), CandidateSet::allPositions(4));
    EXPECT_EQ(CandidateSet::fromPositions({1, 2, 3, 4}), CandidateSet::allPositions(4));
}

}  // namespace
}  // namespace trovelight
