// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>

#include "search/candidate_set.h"
#include "search/setting_codes.h"
#include "search/snapshot.h"

namespace trovelight {

// What one pass compares: the codes of the search settings, and the entered number converted
// once for the whole pass.
struct PassCriteria {
    std::int16_t dataSize = DataSize::kOneByte;
    std::int16_t dataType = DataType::kUnsigned;
    std::int16_t comparisonType = ComparisonType::kEqual;
    std::int16_t compareTo = CompareTo::kPreviousValue;
    double enteredValue = 0;
};

// How far a long step has come: `done` of `total` units.
using ProgressReport = std::function<void(std::int64_t done, std::int64_t total)>;

// The candidates whose value in `current` passes the comparison with the value at the same
// position in `previous`, or with the entered number; values are compared as real numbers.
// A candidate beyond the end of either snapshot no longer names a byte of the file: it is
// dropped, and nothing outside the snapshots is read.
CandidateSet narrowCandidates(CandidateSet candidates, const Snapshot& current,
                              const Snapshot& previous, const PassCriteria& criteria,
                              const ProgressReport& progress = {});

}  // namespace trovelight
