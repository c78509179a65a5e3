// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "files/savegame_reader.h"
#include "search/narrowing.h"
#include "search/result_rows.h"
#include "search/snapshot.h"
#include "search/work_step.h"
#include "session/search_session.h"

namespace trovelight {

// What a step has to tell the user, besides counts and rows; each front end words it.
enum class SearchNotice { SizeChanged, AddressMaybeInList, ReadComplete, NoneFound };

// Where the candidates are shown: their count, and their rows when they are listed. All that the
// List step needs.
class ResultDisplay {
public:
    virtual ~ResultDisplay() = default;

    virtual void showCount(std::int32_t count) = 0;
    virtual void showRows(const std::vector<ResultRow>& rows) = 0;
};

// What the Search and Reset steps need of a front end: the savegame, read with the front end's
// own display of progress, and a place to show what the step finds. The step calls these in the
// order the user sees the results; a front end shows each at once.
class SearchFrontEnd : public ResultDisplay {
public:
    // Called once the status shows WorkStep::ReadingFile.
    virtual std::variant<Snapshot, SavegameFailure> readSavegame() = 0;
    virtual void showStatus(WorkStep step) = 0;
    virtual void tell(SearchNotice notice) = 0;

    // A pass is about to read the savegame: the data size and signedness have just been locked.
    virtual void sizeAndTypeLocked() {}
    // The list and the lock are cleared before the savegame is read again.
    virtual void startingAfresh() {}
    // Undo has put the lock of the data size and signedness back as it was before the pass.
    virtual void sizeAndTypeLockRestored([[maybe_unused]] bool locked) {}
    // The reading and comparing is over; what follows is only told.
    virtual void workDone() {}
    // Runs the comparison of a pass; a front end that shows its progress wraps it.
    virtual void comparing(const std::function<void(const ProgressReport&)>& pass) { pass({}); }
};

// Search. When a pass has something to compare with (`searchPassRuns`): locks the data size and
// signedness, reads the savegame, warns when its size has changed, narrows the candidates and
// tells the verdict; when none is left, starts the search afresh. A failed first read leaves
// the session as it was; a failed read of the fresh start leaves it as the pass left it.
// With `changeBy`, the pass keeps the values changed by its amount since the previous read,
// whatever the comparison settings say, and leaves them as they are.
std::optional<SavegameFailure> searchStep(SearchSession& session, SearchFrontEnd& frontEnd,
                                          const std::optional<ChangeBy>& changeBy = {});

// Undo: takes back the last pass, with the fresh start that followed it when it kept nothing.
// The candidates and the lock become what they were before it; the last read stays the previous
// one. Shows the count and, for 1 to 1000 candidates, the rows. False, and nothing changes, when
// there is no pass to take back: none since the search started, or it was taken back already.
[[nodiscard]] bool undoStep(SearchSession& session, SearchFrontEnd& frontEnd);

// List: shows the count of the candidates and, for 1 to 1000 of them, their rows. Changes
// nothing.
void listStep(const SearchSession& session, ResultDisplay& display);

// Reset: reads the savegame and makes every position a candidate again, with nothing locked and
// nothing to undo. A failed read leaves the session as it was.
std::optional<SavegameFailure> resetStep(SearchSession& session, SearchFrontEnd& frontEnd);

// A new search, on a savegame just chosen or after a search that kept nothing: the Reset step,
// then the word to go and change the value in the game.
std::optional<SavegameFailure> newSearchStep(SearchSession& session, SearchFrontEnd& frontEnd);

}  // namespace trovelight
