// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <optional>
#include <string>

#include "search/candidate_set.h"
#include "search/search_state.h"

namespace trovelight {

// What Undo puts back: the candidates and the lock as they were before the last pass. The
// candidates keep their compact form, so undoing a first pass over every position costs nothing.
struct UndoPoint {
    CandidateSet candidates;
    bool sizeAndTypeLocked = false;
};

// A search as the user runs it: the state, the value typed for a comparison with an entered
// value, and whether a pass has locked the data size and signedness. The lock holds until the
// search starts afresh.
struct SearchSession {
    SearchState state;
    std::string valueText;
    bool sizeAndTypeLocked = false;
    // One level: each pass sets it, Undo uses it up, a fresh start clears it.
    std::optional<UndoPoint> undoPoint;
};

}  // namespace trovelight
