// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "session/search_step.h"

#include <utility>

#include "search/search_pass.h"

namespace trovelight {
namespace {

// One candidate left suggests the address, none left reports nothing found, and several left fall
// through to the plain read-complete notice.
SearchNotice verdictNotice(PassVerdict verdict) {
    switch (verdict) {
        case PassVerdict::OneLeft:
            return SearchNotice::AddressMaybeInList;
        case PassVerdict::SeveralLeft:
            break;
        case PassVerdict::NoneLeft:
            return SearchNotice::NoneFound;
    }
    return SearchNotice::ReadComplete;
}

// The status bar and the terminal name the read before it starts.
std::variant<Snapshot, SavegameFailure> readSavegame(SearchFrontEnd& frontEnd) {
    frontEnd.showStatus(WorkStep::ReadingFile);
    return frontEnd.readSavegame();
}

}  // namespace

std::optional<SavegameFailure> searchStep(SearchSession& session, SearchFrontEnd& frontEnd,
                                          const std::optional<ChangeBy>& changeBy) {
    SearchState& state = session.state;
    // Without `changeBy` a pass needs something to compare with; if it has nothing, the step
    // changes nothing and reports no failure.
    if (!changeBy && !searchPassRuns(state, session.valueText)) {
        return std::nullopt;
    }
    // The lock is set before the read so the front end shows it while reading; the old value is
    // kept both to put back on a failed read and for the undo point.
    const bool lockedBefore = std::exchange(session.sizeAndTypeLocked, true);
    frontEnd.sizeAndTypeLocked();
    auto read = readSavegame(frontEnd);
    if (auto* failure = std::get_if<SavegameFailure>(&read)) {
        session.sizeAndTypeLocked = lockedBefore;
        return *failure;
    }
    Snapshot snapshot = std::get<Snapshot>(std::move(read));
    // A changed savegame size is only warned about; the pass still runs on the new read.
    if (snapshot.length() != state.savegameLength) {
        frontEnd.tell(SearchNotice::SizeChanged);
    }
    // This replaces any earlier undo point and records the lock from before this step, so undoing
    // a first pass unlocks the data size and signedness again.
    session.undoPoint.emplace(state.candidateOffsets, lockedBefore);
    PassOutcome outcome;
    // The pass runs inside `comparing` so a front end can wrap it with its own progress display;
    // the outcome is captured through the lambda.
    frontEnd.comparing([&](const ProgressReport& progress) {
        outcome = runSearchPass(
            state, std::move(snapshot), session.valueText,
            [&](WorkStep step) { frontEnd.showStatus(step); }, progress, changeBy);
    });
    frontEnd.showCount(outcome.count);
    if (outcome.rows) {
        frontEnd.showRows(*outcome.rows);
    }
    frontEnd.workDone();
    frontEnd.tell(verdictNotice(outcome.verdict));
    if (outcome.verdict != PassVerdict::NoneLeft) {
        return std::nullopt;
    }
    // The fresh start belongs to the pass that kept nothing: Undo takes both back.
    std::optional<UndoPoint> passUndo = std::move(session.undoPoint);
    auto failure = newSearchStep(session, frontEnd);
    session.undoPoint = std::move(passUndo);
    return failure;
}

bool undoStep(SearchSession& session, SearchFrontEnd& frontEnd) {
    if (!session.undoPoint) {
        return false;
    }
    // Moving it out and resetting keeps undo to one level: a second call finds nothing and returns
    // false.
    UndoPoint undo = std::move(*session.undoPoint);
    session.undoPoint.reset();
    session.state.candidateOffsets = std::move(undo.candidates);
    session.sizeAndTypeLocked = undo.sizeAndTypeLocked;
    frontEnd.sizeAndTypeLockRestored(session.sizeAndTypeLocked);
    // The candidates are listed as restored; the current read is not restored.
    listStep(session, frontEnd);
    return true;
}

void listStep(const SearchSession& session, ResultDisplay& display) {
    const std::int32_t count = session.state.candidateOffsets.count();
    display.showCount(count);
    if (rowsAreListed(count)) {
        display.showRows(buildResultRows(session.state));
    }
}

std::optional<SavegameFailure> resetStep(SearchSession& session, SearchFrontEnd& frontEnd) {
    SearchState& state = session.state;
    // No search runs while the savegame is read again; the last read and the candidates come
    // back if the read fails.
    Snapshot currentBefore = std::exchange(state.currentImage, Snapshot());
    CandidateSet candidatesBefore = std::exchange(state.candidateOffsets, CandidateSet());
    // The lock is cleared before startingAfresh so the front end sees it already unlocked.
    const bool lockedBefore = std::exchange(session.sizeAndTypeLocked, false);
    frontEnd.startingAfresh();
    auto read = readSavegame(frontEnd);
    if (auto* failure = std::get_if<SavegameFailure>(&read)) {
        state.currentImage = std::move(currentBefore);
        state.candidateOffsets = std::move(candidatesBefore);
        session.sizeAndTypeLocked = lockedBefore;
        return *failure;
    }
    startSearch(state, std::get<Snapshot>(std::move(read)),
                [&](WorkStep step) { frontEnd.showStatus(step); });
    // The undo point is dropped only after a successful read, so a failed reset still allows undo.
    session.undoPoint.reset();
    frontEnd.showCount(state.candidateOffsets.count());
    frontEnd.workDone();
    return std::nullopt;
}

std::optional<SavegameFailure> newSearchStep(SearchSession& session, SearchFrontEnd& frontEnd) {
    if (auto failure = resetStep(session, frontEnd)) {
        return failure;
    }
    // The read-complete notice is told only when the reset succeeded.
    frontEnd.tell(SearchNotice::ReadComplete);
    return std::nullopt;
}

}  // namespace trovelight
