// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "search/narrowing.h"
#include "search/result_rows.h"
#include "search/search_state.h"
#include "search/snapshot.h"
#include "search/work_step.h"

namespace trovelight {

// Starts a search on a fresh read: both snapshots are that read, every position a candidate.
// The read must not be empty.
void startSearch(SearchState& state, Snapshot read, const StatusReport& report);

// The user wrote `bytes` into the savegame at `position`: the last read holds them there from
// now on (those past its end are left out), so that the next pass compares with the value
// written rather than the one it replaced. Not a step of the search: Undo does not take it
// back, and the candidates stay as they are.
void keepWrittenBytes(SearchState& state, std::int32_t position,
                      std::span<const std::uint8_t> bytes);

// Whether Search has anything to do: comparing with the previous read always, with an entered
// value only when one is typed that is a value of the number kind. Any other compare-to code
// does nothing.
bool searchPassRuns(const SearchState& state, std::string_view valueText);

// What a pass with these settings compares: the typed value converted once, for the settings'
// number kind; with `changeBy` the change since the previous read instead.
PassCriteria passCriteria(const SearchState& state, std::string_view valueText,
                          const std::optional<ChangeBy>& changeBy = {});

enum class PassVerdict { OneLeft, SeveralLeft, NoneLeft };

struct PassOutcome {
    std::int32_t count = 0;
    // Filled when 1 to 1000 candidates remain; the list on screen stays as it was otherwise.
    std::optional<std::vector<ResultRow>> rows;
    PassVerdict verdict = PassVerdict::NoneLeft;
};

// One pass on a fresh read of the savegame: keeps the candidates that pass the comparison, or
// with `changeBy` those that changed by its amount (or starts a search when none is running),
// keeps the previous read around the rows it lists, and makes the read the previous one. When
// nothing is kept the search stops (no candidates); the caller tells the user and starts afresh.
PassOutcome runSearchPass(SearchState& state, Snapshot read, std::string_view valueText,
                          const StatusReport& report, const ProgressReport& progress = {},
                          const std::optional<ChangeBy>& changeBy = {});

}  // namespace trovelight
