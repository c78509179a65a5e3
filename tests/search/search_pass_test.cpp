// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/search_pass.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "texts/messages.h"

namespace trovelight {
namespace {

using Bytes = std::vector<std::uint8_t>;

// start and pass turn byte lists into snapshots and call startSearch and runSearchPass. record
// gives both a StatusReport that appends each work step's message to statusTexts, so tests can
// check the order of status messages.
class SearchPass : public ::testing::Test {
protected:
    void start(const Bytes& bytes) { startSearch(state, Snapshot::fromBytes(bytes), record()); }
    PassOutcome pass(const Bytes& bytes, std::string_view valueText = "") {
        return runSearchPass(state, Snapshot::fromBytes(bytes), valueText, record());
    }
    StatusReport record() {
        return [this](WorkStep step) { statusTexts.emplace_back(messages::statusText(step)); };
    }

    SearchState state;
    std::vector<std::string> statusTexts;
};

// A first read makes all 1024 positions candidates while the candidate set reports zero storage
// bytes. The current and previous snapshots share one buffer instead of holding two copies.
TEST_F(SearchPass, AFirstReadMakesEveryPositionACandidateWithOneSharedBuffer) {
    start(Bytes(1024, 7));
    EXPECT_EQ(state.candidateOffsets.count(), 1024);
    EXPECT_EQ(state.candidateOffsets.storageBytes(), 0u);
    EXPECT_TRUE(state.currentImage.sharesBufferWith(state.previousImage));
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Storing offsets...", "Done!"}));
}

// The default one-byte size compares each byte with the previous read, so positions 2 (5 to 6) and
// 4 (5 to 9) are kept. With the default forms, rows show addresses from 1 and two hex digits per
// value. Afterwards the new read is also the previous one, which is why byteAt(4) is 9.
TEST_F(SearchPass, NarrowsListsAndMakesTheReadThePreviousOne) {
    start({5, 5, 5, 5});
    state.comparisonType = ComparisonType::kGreaterThan;
    const PassOutcome outcome = pass({5, 6, 5, 9});
    EXPECT_EQ(outcome.count, 2);
    EXPECT_EQ(outcome.verdict, PassVerdict::SeveralLeft);
    ASSERT_TRUE(outcome.rows);
    EXPECT_EQ(*outcome.rows,
              (std::vector<ResultRow>{{"00000002", "06", "05"}, {"00000004", "09", "05"}}));
    EXPECT_TRUE(state.currentImage.sharesBufferWith(state.previousImage));
    EXPECT_EQ(state.previousImage.byteAt(4), 9);
    EXPECT_TRUE(state.matchedOffsets.empty());
    EXPECT_EQ(statusTexts.back(), "Done!");
}

// A single remaining candidate still counts as a running search.
TEST_F(SearchPass, OneLeftStaysARunningSearch) {
    start({1, 2, 3});
    state.comparisonType = ComparisonType::kNotEqual;
    const PassOutcome outcome = pass({1, 9, 3});
    EXPECT_EQ(outcome.verdict, PassVerdict::OneLeft);
    EXPECT_EQ(outcome.count, 1);
    EXPECT_TRUE(state.searchRunning());
}

// When no candidates are left, the pass lists no rows and the search stops running.
TEST_F(SearchPass, KeepingNothingStopsTheSearchWithoutRows) {
    start({1, 2, 3});
    state.comparisonType = ComparisonType::kNotEqual;
    const PassOutcome outcome = pass({1, 2, 3});
    EXPECT_EQ(outcome.verdict, PassVerdict::NoneLeft);
    EXPECT_EQ(outcome.count, 0);
    EXPECT_FALSE(outcome.rows);
    EXPECT_FALSE(state.searchRunning());
}

TEST_F(SearchPass, RowsOnlyForOneToAThousandCandidates) {
    struct Case {
        int changed;
        bool listed;
    };
    // Each case starts afresh on 5000 zero bytes and changes the first `changed` of them.
    // kNotEqual then keeps exactly those, and rows appear only from 1 to 1000.
    for (const Case c : {Case{1000, true}, Case{1001, false}, Case{1, true}}) {
        start(Bytes(5000, 0));
        state.comparisonType = ComparisonType::kNotEqual;
        Bytes after(5000, 0);
        std::fill_n(after.begin(), c.changed, 1);
        const PassOutcome outcome = pass(after);
        EXPECT_EQ(outcome.count, c.changed);
        EXPECT_EQ(outcome.rows.has_value(), c.listed) << c.changed;
        if (outcome.rows) {
            EXPECT_EQ(outcome.rows->size(), static_cast<std::size_t>(c.changed));
        }
    }
}

// A pass makes its read the previous one too; the read it compared with stays known only
// around the rows it lists, in the rows that the view of the bytes around them shows.
TEST_F(SearchPass, KeepsTheReadBeforeAroundTheListedRows) {
    // Byte i holds i modulo 256, so every kept byte can be checked against the old read. Indexes
    // 499 and 1019 change, and they are positions 500 and 1020.
    Bytes before(1024);
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<std::uint8_t>(i);
    }
    Bytes after = before;
    after[499] = 0xEE;
    after[1019] = 0xDD;
    start(before);
    state.comparisonType = ComparisonType::kNotEqual;
    ASSERT_EQ(pass(after).count, 2);

    for (const std::int32_t listed : {500, 1020}) {
        SCOPED_TRACE(listed);
        // The excerpt around a listed position must cover the rows that rowsAround picks for the
        // same arguments. The loop checks 256 kept positions, starting at the first kept row,
        // against the old read.
        const std::optional<ReadExcerpt> kept = state.bytesBefore.around(listed, 1, 1024);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->rows, rowsAround(listed, 1, 1024, 1024));
        ASSERT_EQ(kept->rows.count, kRowsAround);
        const std::int64_t first = kept->rows.first * kBytesAroundPerRow + 1;
        for (std::int64_t position = first; position < first + 256; ++position) {
            EXPECT_EQ(kept->byteAt(position), before[static_cast<std::size_t>(position - 1)])
                << position;
        }
    }
    // Position 501 was not listed, so nothing is kept around it. Given a last-read length of 4096,
    // the rows near 1020 differ from those kept for 1024, but the rows around 500 still match.
    EXPECT_FALSE(state.bytesBefore.around(501, 1, 1024)) << "a place not listed";
    // Beside a longer last read the rows near the end are others than those kept.
    EXPECT_FALSE(state.bytesBefore.around(1020, 1, 4096));
    EXPECT_TRUE(state.bytesBefore.around(500, 1, 4096));
}

// In each case a pass first keeps the old read around position 1. The step that follows must then
// leave bytesBefore empty.
TEST_F(SearchPass, TheReadBeforeIsLetGoWhenNoRowsAreListedOrASearchStarts) {
    Bytes firstChanged(5000, 0);
    firstChanged[0] = 1;
    struct Case {
        const char* name;
        std::function<void()> then;
    };
    const Case cases[] = {
        {"a pass that keeps nothing", [&] { ASSERT_EQ(pass(firstChanged).count, 0); }},
        // After an undo, for instance, more places than the list shows can be candidates again.
        {"a pass that lists no rows",
         [&] {
             // Making all 5000 positions candidates again while every byte changes leaves 5000
             // candidates. That is above 1000, so the pass lists no rows.
             state.candidateOffsets = CandidateSet::allPositions(5000);
             ASSERT_EQ(pass(Bytes(5000, 2)).count, 5000);
         }},
        {"a new search", [&] { start(firstChanged); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(Bytes(5000, 0));
        state.comparisonType = ComparisonType::kNotEqual;
        ASSERT_EQ(pass(firstChanged).count, 1);
        ASSERT_TRUE(state.bytesBefore.around(1, 1, 5000));
        c.then();
        EXPECT_TRUE(state.bytesBefore.empty());
    }
}

// Entered text is compared for equality with the bytes {31, 0, 0}. "0x1F" and "31" match the
// single 31, and the trailing "abc" is ignored. "0X1F" and "0x" are both read as 0 and match the
// two zero bytes.
TEST_F(SearchPass, TheEnteredTextIsReadAsHexadecimalOnlyAfterLowerCaseX) {
    struct Case {
        const char* text;
        std::int32_t expectedCount;
    };
    for (const Case c :
         {Case{"0x1F", 1}, Case{"0X1F", 2}, Case{"31", 1}, Case{"31abc", 1}, Case{"0x", 2}}) {
        start({0, 0, 0});
        state.compareTo = CompareTo::kEnteredValue;
        const PassOutcome outcome = pass({31, 0, 0}, c.text);
        EXPECT_EQ(outcome.count, c.expectedCount) << c.text;
    }
}

// Without a running search, a pass acts as a start: every position becomes a candidate, no rows
// are listed, and the start's status messages appear.
TEST_F(SearchPass, WithoutARunningSearchAPassStartsOne) {
    const PassOutcome outcome = pass({1, 2, 3, 4});
    EXPECT_EQ(outcome.count, 4);
    EXPECT_EQ(outcome.verdict, PassVerdict::SeveralLeft);
    EXPECT_FALSE(outcome.rows);
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Storing offsets...", "Done!"}));
}

// Shrinking from 6 to 3 bytes drops positions 4 to 6. Growing from 2 to 5 bytes adds no
// candidates. Each time the previous snapshot takes the length of the new read.
TEST_F(SearchPass, AShrunkFileDropsTheLostPositionsAndTheSnapshotsEndEqual) {
    start({1, 1, 1, 1, 1, 1});
    const PassOutcome outcome = pass({1, 1, 1});
    EXPECT_EQ(outcome.count, 3);
    EXPECT_EQ(state.previousImage.length(), 3);
    start({1, 1});
    const PassOutcome grown = pass({1, 1, 1, 1, 1});
    EXPECT_EQ(grown.count, 2);
    EXPECT_EQ(state.previousImage.length(), 5);
}

// A value the user wrote into the savegame is what the next pass compares with, not the one it
// replaced; bytes past the end of the last read are left out, and the candidates stay.
TEST_F(SearchPass, TheNextPassComparesWithTheBytesTheUserWrote) {
    struct Case {
        const char* name;
        std::int32_t position;
        Bytes written;
        Bytes lastRead;
    };
    // The written bytes go into the last read at a position counted from 1, and only up to its
    // end. At position 6 only F4 fits, and at position 7 nothing is written.
    const std::vector<Case> cases{
        {"inside", 1, {0xF4, 0x01}, {0xF4, 0x01, 30, 0, 90, 0}},
        {"across the end", 6, {0xF4, 0x01}, {70, 0, 30, 0, 90, 0xF4}},
        {"past the end", 7, {0xF4, 0x01}, {70, 0, 30, 0, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({70, 0, 30, 0, 90, 0});
        keepWrittenBytes(state, c.position, c.written);
        EXPECT_EQ(state.candidateOffsets.count(), 6);
        EXPECT_EQ(Bytes(state.previousImage.bytes().begin(), state.previousImage.bytes().end()),
                  c.lastRead);
        EXPECT_TRUE(state.currentImage.sharesBufferWith(state.previousImage));
    }

    // 500 written at position 1 of 2-byte values; the game has lowered it to 480 since.
    start({70, 0, 30, 0, 90, 0});
    state.dataSize = DataSize::kTwoBytes;
    state.comparisonType = ComparisonType::kLessThan;
    keepWrittenBytes(state, 1, Bytes{0xF4, 0x01});
    EXPECT_EQ(pass({0xE0, 0x01, 30, 0, 90, 0}).count, 1);
    EXPECT_EQ(state.candidateOffsets.positions(), std::vector<std::int32_t>{1});
}

// The entered text reaches the pass exactly: as a floating-point number with its decimal
// places, as an eight-byte number with every digit.
TEST_F(SearchPass, TheEnteredTextMeansWhatItsKindSays) {
    struct Case {
        std::int16_t dataSize;
        std::int16_t numberKind;
        Bytes bytes;
        const char* text;
        std::int32_t expectedCount;
    };
    // 2^60 written as eight little-endian bytes. The entered 2^60 + 1 must not match, which shows
    // the text is not parsed through a double.
    const Bytes twoTo60{0, 0, 0, 0, 0, 0, 0, 0x10};
    // 1.25f, which rounds to 1.3 (halves away from zero) but not to 1.20.
    const Bytes oneAndAQuarter{0, 0, 0xA0, 0x3F};
    // 1.25f matches "1.3" and exponent text "125e-2" but not "1.20", so the number of decimal
    // places in the entered text matters to the match.
    for (const Case& c : {Case{8, NumberKind::kWholeNumber, twoTo60, "1152921504606846976", 1},
                          Case{8, NumberKind::kWholeNumber, twoTo60, "1152921504606846977", 0},
                          Case{4, NumberKind::kFloatingPoint, oneAndAQuarter, "1.3", 1},
                          Case{4, NumberKind::kFloatingPoint, oneAndAQuarter, "1.20", 0},
                          Case{4, NumberKind::kFloatingPoint, oneAndAQuarter, "125e-2", 1}}) {
        SCOPED_TRACE(c.text);
        // The pass starts from zeros of the same length, so every position begins as a candidate.
        start(Bytes(c.bytes.size(), 0));
        state.dataSize = c.dataSize;
        state.numberKind = c.numberKind;
        state.compareTo = CompareTo::kEnteredValue;
        state.comparisonType = ComparisonType::kEqual;
        EXPECT_EQ(pass(c.bytes, c.text).count, c.expectedCount);
    }
}

// A change by an amount is one pass's own: the stored comparison settings neither decide it
// nor change.
TEST_F(SearchPass, AChangeByAnAmountLeavesTheComparisonSettings) {
    // A decrease of 50 keeps position 1 (100 to 50) and position 4 (60 to 10). It drops position 2
    // (100 to 150) and position 3 (unchanged). The entered text "7" and kGreaterThan play no part,
    // and the rows show 32/64 and 0A/3C in hex.
    start({100, 100, 100, 60});
    state.comparisonType = ComparisonType::kGreaterThan;
    state.compareTo = CompareTo::kEnteredValue;
    // changeAmount returns an optional that is empty for text it cannot read, so dereferencing it
    // relies on "50" being valid.
    const ChangeBy downBy50{ChangeBy::Direction::Decreased,
                            *changeAmount("50", NumberKind::kWholeNumber)};
    const PassOutcome outcome = runSearchPass(state, Snapshot::fromBytes(Bytes{50, 150, 100, 10}),
                                              "7", record(), {}, downBy50);
    EXPECT_EQ(outcome.count, 2);
    ASSERT_TRUE(outcome.rows);
    EXPECT_EQ(*outcome.rows,
              (std::vector<ResultRow>{{"00000001", "32", "64"}, {"00000004", "0A", "3C"}}));
    EXPECT_EQ(state.comparisonType, ComparisonType::kGreaterThan);
    EXPECT_EQ(state.compareTo, CompareTo::kEnteredValue);
    EXPECT_EQ(state.previousImage.byteAt(1), 50);
}

// Comparing with the previous read needs no text. An entered value needs text that reads as a
// number of the chosen kind: "0x1F" passes for whole numbers but not for floating point. The
// unknown compareTo value 2 blocks a pass even when valid text is given.
TEST(SearchPassRuns, OnlyWithSomethingToCompareWith) {
    SearchState state;
    EXPECT_TRUE(searchPassRuns(state, ""));
    state.compareTo = CompareTo::kEnteredValue;
    EXPECT_FALSE(searchPassRuns(state, ""));
    EXPECT_TRUE(searchPassRuns(state, "0"));
    EXPECT_TRUE(searchPassRuns(state, "0x1F"));
    state.numberKind = NumberKind::kFloatingPoint;
    EXPECT_TRUE(searchPassRuns(state, "-1.25e3"));
    EXPECT_FALSE(searchPassRuns(state, "0x1F"));
    state.compareTo = 2;
    EXPECT_FALSE(searchPassRuns(state, "5"));
}

}  // namespace
}  // namespace trovelight
