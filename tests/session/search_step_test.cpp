// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "session/search_step.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "search/search_pass.h"

namespace trovelight {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;

// A front end that hands out the reads it is given and writes down everything it is told, in
// order.
class RecordingFrontEnd final : public SearchFrontEnd {
public:
    // Snapshots or failures handed out one per readSavegame call, in the order they were queued.
    std::deque<std::variant<Snapshot, SavegameFailure>> reads;
    // Everything the step told the front end, as short names, in order.
    std::vector<std::string> events;
    // The last status shown. readSavegame checks that it is ReadingFile and then clears it, so
    // each read must be announced on its own.
    std::optional<WorkStep> lastStatus;

    std::variant<Snapshot, SavegameFailure> readSavegame() override {
        EXPECT_EQ(lastStatus, WorkStep::ReadingFile) << "the read is named before it starts";
        lastStatus.reset();
        events.emplace_back("read");
        auto next = std::move(reads.front());
        reads.pop_front();
        return next;
    }
    void showStatus(WorkStep step) override { lastStatus = step; }
    void showCount(std::int32_t count) override {
        events.push_back("count " + std::to_string(count));
    }
    void showRows(const std::vector<ResultRow>& rows) override {
        events.push_back("rows " + std::to_string(rows.size()));
    }
    void tell(SearchNotice notice) override {
        // Indexed by the notice's integer value, so the names must follow SearchNotice's
        // enumerators in order.
        constexpr const char* kNames[] = {"size changed", "maybe in list", "read complete",
                                          "none found"};
        events.emplace_back(kNames[static_cast<int>(notice)]);
    }
    void sizeAndTypeLocked() override { events.emplace_back("locked"); }
    void startingAfresh() override { events.emplace_back("afresh"); }
    void sizeAndTypeLockRestored(bool locked) override {
        events.emplace_back(locked ? "lock restored on" : "lock restored off");
    }
    void workDone() override { events.emplace_back("done"); }
    void comparing(const std::function<void(const ProgressReport&)>& pass) override {
        events.emplace_back("comparing");
        // Runs the pass at once with an empty progress report, so the comparison happens inside
        // this call.
        pass({});
    }
};

// A file-system failure for a missing file, queued as the result of reads that a test wants to
// fail.
const SavegameFailure kMissing{SavegameFailure::Kind::FileSystem, fileErrorFromErrno(ENOENT)};

class SearchStep : public ::testing::Test {
protected:
    // A running search over `bytes`, as a first read leaves it.
    void start(const Bytes& bytes) {
        session.state.savegameLength = static_cast<std::int32_t>(bytes.size());
        frontEnd.reads.emplace_back(Snapshot::fromBytes(bytes));
        // The first read must succeed. Its events are then cleared so each test sees only its own.
        ASSERT_FALSE(resetStep(session, frontEnd));
        frontEnd.events.clear();
    }
    std::optional<SavegameFailure> search(const Bytes& bytes) {
        frontEnd.reads.emplace_back(Snapshot::fromBytes(bytes));
        // The queued bytes become the new read that the pass compares with the last one.
        return searchStep(session, frontEnd);
    }

    SearchSession session;
    RecordingFrontEnd frontEnd;
};

// With not-equal, positions 2 and 4 changed from {1,2,3,4}, so two remain. The lock comes before
// the read, and the verdict comes after the work is done.
TEST_F(SearchStep, APassLocksReadsNarrowsAndTellsTheVerdictInOrder) {
    start({1, 2, 3, 4});
    session.state.comparisonType = ComparisonType::kNotEqual;
    EXPECT_FALSE(search({1, 9, 3, 8}));
    EXPECT_THAT(frontEnd.events, ElementsAre("locked", "read", "comparing", "count 2", "rows 2",
                                             "done", "read complete"));
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_EQ(session.state.candidateOffsets.count(), 2);
}

// Only position 2 changes, and a single survivor is told as maybe in the list rather than as a
// complete read.
TEST_F(SearchStep, OneLeftIsToldAsMaybeInTheList) {
    start({1, 2, 3});
    session.state.comparisonType = ComparisonType::kNotEqual;
    EXPECT_FALSE(search({1, 9, 3}));
    EXPECT_EQ(frontEnd.events.back(), "maybe in list");
}

// The new read is one byte longer, and the size change is told before comparing. All three
// original positions remain.
TEST_F(SearchStep, AChangedSizeIsToldBeforeTheComparison) {
    start({1, 2, 3});
    EXPECT_FALSE(search({1, 2, 3, 4}));
    EXPECT_THAT(frontEnd.events, ElementsAre("locked", "read", "size changed", "comparing",
                                             "count 3", "rows 3", "done", "read complete"));
}

// An entered value with empty text leaves nothing to compare with. So there is no read and no
// event, and size and type stay unlocked.
TEST_F(SearchStep, NothingToCompareWithDoesNothing) {
    start({1, 2, 3});
    session.state.compareTo = CompareTo::kEnteredValue;
    session.valueText.clear();
    EXPECT_FALSE(searchStep(session, frontEnd));
    EXPECT_TRUE(frontEnd.events.empty());
    EXPECT_FALSE(session.sizeAndTypeLocked);
}

// A change by an amount compares with the previous read whatever the settings say, even where
// they leave nothing to compare with, and is a pass like any other.
TEST_F(SearchStep, AChangeByAnAmountIsAPassOfItsOwn) {
    struct Case {
        const char* name;
        Bytes now;
        std::vector<std::string> events;
    };
    // From {1,2,3}, "some kept" raises position 2 by exactly 7 (2 to 9) and the others by 0 and 1.
    // In "none kept" the rises are 4, 3 and 2, so nothing is kept and the second queued read
    // starts afresh with all three positions.
    const std::vector<Case> cases{
        {"some kept",
         {1, 9, 4},
         {"locked", "read", "comparing", "count 1", "rows 1", "done", "maybe in list"}},
        {"none kept",
         {5, 5, 5},
         {"locked", "read", "comparing", "count 0", "done", "none found", "afresh", "read",
          "count 3", "done", "read complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session = SearchSession();
        start({1, 2, 3});
        session.state.compareTo = CompareTo::kEnteredValue;
        session.valueText.clear();
        // The bytes are queued twice because a fresh start after an empty pass reads again. Any
        // spare read is cleared after each case.
        frontEnd.reads.emplace_back(Snapshot::fromBytes(c.now));
        frontEnd.reads.emplace_back(Snapshot::fromBytes(c.now));
        const ChangeBy upBy7{ChangeBy::Direction::Increased,
                             *changeAmount("7", NumberKind::kWholeNumber)};
        EXPECT_FALSE(searchStep(session, frontEnd, upBy7));
        EXPECT_EQ(frontEnd.events, c.events);
        // The amount is given to this call only, so the compare-to setting stays as it was.
        EXPECT_EQ(session.state.compareTo, CompareTo::kEnteredValue);
        frontEnd.reads.clear();
    }
}

TEST_F(SearchStep, NoneLeftTellsSoThenStartsAfreshUnlocked) {
    start({1, 2, 3});
    session.state.compareTo = CompareTo::kEnteredValue;
    // No byte of {1,2,3} is 200, so the pass keeps nothing. The fresh start then reads the
    // four-byte save, unlocks and keeps all four positions, and that read becomes the previous
    // snapshot.
    session.valueText = "200";
    frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{1, 2, 3}));
    frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{5, 6, 7, 8}));
    EXPECT_FALSE(searchStep(session, frontEnd));
    EXPECT_THAT(frontEnd.events,
                ElementsAre("locked", "read", "comparing", "count 0", "done", "none found",
                            "afresh", "read", "count 4", "done", "read complete"));
    EXPECT_FALSE(session.sizeAndTypeLocked);
    EXPECT_EQ(session.state.candidateOffsets.count(), 4);
    EXPECT_EQ(session.state.previousImage.byteAt(4), 8);
}

TEST_F(SearchStep, ANewSearchStartsAfreshAndSaysToChangeTheValue) {
    // There is no start here: a new search begins from an empty session and needs only one read.
    frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{1, 2, 3}));
    EXPECT_FALSE(newSearchStep(session, frontEnd));
    EXPECT_THAT(frontEnd.events, ElementsAre("afresh", "read", "count 3", "done", "read complete"));
    EXPECT_TRUE(session.state.searchRunning());
}

TEST_F(SearchStep, AFailedReadLeavesTheSessionAsItWas) {
    start({1, 2, 3});
    frontEnd.reads.emplace_back(kMissing);
    // The lock is told before the read and taken back when the read fails, and the three
    // candidates stay.
    EXPECT_EQ(searchStep(session, frontEnd), kMissing);
    EXPECT_THAT(frontEnd.events, ElementsAre("locked", "read"));
    EXPECT_FALSE(session.sizeAndTypeLocked);
    EXPECT_EQ(session.state.candidateOffsets.count(), 3);
}

TEST_F(SearchStep, AFailedFreshStartLeavesWhatThePassLeft) {
    start({1, 2, 3});
    // Greater-than against {0,0,0} keeps nothing, and then the fresh start's read fails. The lock
    // stays, no search is running, and the current snapshot is the pass's read.
    session.state.comparisonType = ComparisonType::kGreaterThan;
    frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{0, 0, 0}));
    frontEnd.reads.emplace_back(kMissing);
    EXPECT_EQ(searchStep(session, frontEnd), kMissing);
    EXPECT_EQ(frontEnd.events.back(), "read");
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_FALSE(session.state.searchRunning());
    EXPECT_EQ(session.state.currentImage.byteAt(1), 0);
}

TEST_F(SearchStep, AFailedResetKeepsTheRunningSearch) {
    start({1, 2, 3});
    session.state.comparisonType = ComparisonType::kNotEqual;
    // Not-equal leaves only position 2. The failed reset then keeps that candidate, the lock and
    // the last read.
    ASSERT_FALSE(search({1, 9, 3}));
    frontEnd.reads.emplace_back(kMissing);
    EXPECT_EQ(resetStep(session, frontEnd), kMissing);
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_EQ(session.state.candidateOffsets.count(), 1);
    EXPECT_EQ(session.state.currentImage.byteAt(2), 9);
}

// Undo and List report through the same calls as a pass, so the window and the terminal show
// their count and rows alike.
class UndoStep : public SearchStep {
protected:
    // Searches for values that changed since the last read.
    std::optional<SavegameFailure> searchChanged(const Bytes& bytes) {
        // Not-equal against the last read keeps the positions whose bytes differ from it.
        session.state.comparisonType = ComparisonType::kNotEqual;
        return search(bytes);
    }
    std::vector<std::int32_t> candidates() const {
        return session.state.candidateOffsets.positions();
    }
};

// Undoing a first pass returns every position and unlocks. Both snapshots stay on the last read.
TEST_F(UndoStep, TakesBackAFirstPassToEveryPositionUnlocked) {
    start({1, 2, 3, 4});
    ASSERT_FALSE(searchChanged({1, 9, 3, 8}));
    frontEnd.events.clear();
    EXPECT_TRUE(undoStep(session, frontEnd));
    EXPECT_THAT(frontEnd.events, ElementsAre("lock restored off", "count 4", "rows 4"));
    EXPECT_THAT(candidates(), ElementsAre(1, 2, 3, 4));
    EXPECT_FALSE(session.sizeAndTypeLocked);
    // The last read stays the one the next pass compares with.
    EXPECT_EQ(session.state.previousImage.byteAt(2), 9);
    EXPECT_EQ(session.state.currentImage.byteAt(4), 8);
}

TEST_F(UndoStep, TakesBackANarrowingPassToWhatTheFirstKeptStillLocked) {
    start({1, 2, 3, 4});
    ASSERT_FALSE(searchChanged({1, 9, 3, 8}));
    // The first pass keeps 2 and 4. The second, against {1,9,3,8}, keeps only 4, whose byte went
    // from 8 to 7.
    ASSERT_FALSE(searchChanged({1, 9, 3, 7}));
    ASSERT_THAT(candidates(), ElementsAre(4));
    frontEnd.events.clear();
    EXPECT_TRUE(undoStep(session, frontEnd));
    // Undo returns to what the first pass kept, with the lock it had.
    EXPECT_THAT(frontEnd.events, ElementsAre("lock restored on", "count 2", "rows 2"));
    EXPECT_THAT(candidates(), ElementsAre(2, 4));
    EXPECT_TRUE(session.sizeAndTypeLocked);
}

TEST_F(UndoStep, TheNextPassComparesWithTheLastRead) {
    start({1, 2, 3, 4});
    ASSERT_FALSE(searchChanged({1, 9, 3, 8}));
    ASSERT_TRUE(undoStep(session, frontEnd));
    // After undo, the previous snapshot is still {1,9,3,8}, so only position 3 differs in
    // {1,9,0,8}.
    ASSERT_FALSE(searchChanged({1, 9, 0, 8}));
    EXPECT_THAT(candidates(), ElementsAre(3));
}

// A value written into the savegame is not a step: undo takes back the pass before it, and the
// last read keeps the written bytes.
TEST_F(UndoStep, LeavesTheBytesTheUserWroteInTheLastRead) {
    start({1, 2, 3, 4});
    ASSERT_FALSE(searchChanged({1, 9, 3, 8}));
    // Writes 50 at position 2; the checks below find it in the previous snapshot.
    keepWrittenBytes(session.state, 2, Bytes{50});
    ASSERT_TRUE(undoStep(session, frontEnd));
    EXPECT_THAT(candidates(), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(session.state.previousImage.byteAt(2), 50);
    // A second undo in a row has nothing to take back, and the written byte stays.
    EXPECT_FALSE(undoStep(session, frontEnd));
    EXPECT_EQ(session.state.previousImage.byteAt(2), 50);
}

TEST_F(UndoStep, TakesBackAFreshStartWithThePassThatKeptNothing) {
    start({1, 2, 3, 4});
    ASSERT_FALSE(searchChanged({1, 9, 3, 8}));
    // This greater-than pass against {1,9,3,8} keeps nothing, and the fresh start reads five
    // bytes. Undo takes back both, returning to the first pass's 2 and 4 and its lock. The
    // five-byte read stays as the previous snapshot.
    session.state.comparisonType = ComparisonType::kGreaterThan;
    frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{0, 0, 0, 0}));
    frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{5, 6, 7, 8, 9}));
    ASSERT_FALSE(searchStep(session, frontEnd));
    ASSERT_FALSE(session.sizeAndTypeLocked);
    ASSERT_EQ(session.state.candidateOffsets.count(), 5);
    frontEnd.events.clear();
    EXPECT_TRUE(undoStep(session, frontEnd));
    EXPECT_THAT(frontEnd.events, ElementsAre("lock restored on", "count 2", "rows 2"));
    EXPECT_THAT(candidates(), ElementsAre(2, 4));
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_EQ(session.state.previousImage.byteAt(5), 9);
}

TEST_F(UndoStep, AFailedReadKeepsWhatThereIsToUndo) {
    start({1, 2, 3, 4});
    ASSERT_FALSE(searchChanged({1, 9, 3, 8}));
    frontEnd.reads.emplace_back(kMissing);
    // Neither the failed search nor the failed reset drops the undo point left by the first pass.
    ASSERT_EQ(searchStep(session, frontEnd), kMissing);
    frontEnd.reads.emplace_back(kMissing);
    ASSERT_EQ(resetStep(session, frontEnd), kMissing);
    EXPECT_TRUE(undoStep(session, frontEnd));
    EXPECT_THAT(candidates(), ElementsAre(1, 2, 3, 4));
}

TEST_F(UndoStep, HasNothingToTakeBackOutsideAPass) {
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    // Undo has nothing to take back before any pass, right after an undo, or after a reset or a
    // new search. In each case it reports nothing and changes neither the candidates nor the lock.
    const std::vector<Case> cases{
        {"before any pass", [] {}},
        {"twice",
         [this] {
             ASSERT_FALSE(searchChanged({1, 9, 3}));
             ASSERT_TRUE(undoStep(session, frontEnd));
         }},
        {"after reset",
         [this] {
             ASSERT_FALSE(searchChanged({1, 9, 3}));
             frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{1, 9, 3}));
             ASSERT_FALSE(resetStep(session, frontEnd));
         }},
        {"after a new search",
         [this] {
             ASSERT_FALSE(searchChanged({1, 9, 3}));
             frontEnd.reads.emplace_back(Snapshot::fromBytes(Bytes{1, 9, 3}));
             ASSERT_FALSE(newSearchStep(session, frontEnd));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session = SearchSession{};
        start({1, 2, 3});
        c.before();
        const auto candidatesBefore = candidates();
        const bool lockedBefore = session.sizeAndTypeLocked;
        frontEnd.events.clear();
        EXPECT_FALSE(undoStep(session, frontEnd));
        EXPECT_TRUE(frontEnd.events.empty());
        EXPECT_EQ(candidates(), candidatesBefore);
        EXPECT_EQ(session.sizeAndTypeLocked, lockedBefore);
    }
}

// A first pass starts from every position, which costs nothing to keep; a later one keeps the
// candidates it started from in their own compact form.
TEST_F(UndoStep, KeepsTheCandidatesBeforeThePassInTheirCompactForm) {
    // Every byte at an even 0-based index changes, so the first pass keeps 2048 of the 4096
    // positions.
    start(Bytes(4096, 1));
    Bytes changed(4096, 1);
    for (std::size_t k = 0; k < changed.size(); k += 2) {
        changed[k] = 2;
    }
    ASSERT_FALSE(searchChanged(changed));
    // The first pass started from every position, which is kept as the AllPositions form with no
    // storage.
    EXPECT_EQ(session.undoPoint->candidates.form(), CandidateSet::Form::AllPositions);
    EXPECT_EQ(session.undoPoint->candidates.storageBytes(), 0U);
    const std::size_t firstKeeps = session.state.candidateOffsets.storageBytes();
    // Changing the first byte again makes the second pass start from the first pass's 2048
    // candidates. The undo point keeps them at the storage size the state had.
    changed[0] = 3;
    ASSERT_FALSE(searchChanged(changed));
    EXPECT_EQ(session.undoPoint->candidates.storageBytes(), firstKeeps);
    EXPECT_EQ(session.undoPoint->candidates.count(), 2048);
}

TEST_F(SearchStep, ListShowsTheCandidatesAndChangesNothing) {
    start({1, 2, 3, 4});
    session.state.comparisonType = ComparisonType::kNotEqual;
    ASSERT_FALSE(search({1, 9, 3, 8}));
    frontEnd.events.clear();
    // listStep only reports; the candidates, the lock and the undo point are unchanged.
    listStep(session, frontEnd);
    EXPECT_THAT(frontEnd.events, ElementsAre("count 2", "rows 2"));
    EXPECT_EQ(session.state.candidateOffsets.count(), 2);
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_TRUE(session.undoPoint);
}

TEST_F(SearchStep, ListShowsNoRowsOutsideOneToAThousand) {
    // With no search (length 0) the count is 0. With 1001 candidates the count is told but no rows
    // are shown.
    for (const std::size_t length : {std::size_t{0}, std::size_t{1001}}) {
        SCOPED_TRACE(length);
        session = SearchSession{};
        if (length > 0) {
            start(Bytes(length, 7));
        }
        frontEnd.events.clear();
        listStep(session, frontEnd);
        EXPECT_THAT(frontEnd.events, ElementsAre("count " + std::to_string(length)));
    }
}

}  // namespace
}  // namespace trovelight
