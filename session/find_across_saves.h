// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "search/search_state.h"
#include "search/snapshot.h"

namespace trovelight {

// One savegame of a search across saves: its read, and the value the game shows for it as the
// user typed it.
struct SaveWithValue {
    Snapshot read;
    std::string valueText;
};

// A position found across saves: its address, then its value in each read, in the order given.
struct FoundRow {
    std::string address;
    std::vector<std::string> values;

    friend bool operator==(const FoundRow&, const FoundRow&) = default;
};

struct FoundAcrossSaves {
    std::int32_t count = 0;
    // Filled when 1 to 1000 positions are found.
    std::optional<std::vector<FoundRow>> rows;
};

// The positions that lie inside every read and whose value in each read equals the value typed
// for it, by the rule of a pass that compares with an entered value. `settings` gives how values
// are read (size, signedness, number kind, byte order) and how rows show addresses and values;
// its reads and candidates are not used.
FoundAcrossSaves findAcrossSaves(std::span<const SaveWithValue> saves, const SearchState& settings);

}  // namespace trovelight
