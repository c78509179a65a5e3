// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "search/candidate_set.h"
#include "search/setting_codes.h"
#include "search/snapshot.h"
#include "search/value_entry.h"

namespace trovelight {

// A pass that keeps the values that changed by an amount since the previous read, instead of
// comparing: now minus before is exactly +amount (Increased), -amount (Decreased) or either.
// Whole values are compared at their size and signedness without wrapping around (an unsigned
// byte from 0 to 255 increased by 255); floating-point ones by the rounding rule of an entered
// number, on the difference as their own type computes it.
struct ChangeBy {
    enum class Direction { Increased, Decreased, Either };
    Direction direction = Direction::Either;
    ExactNumber amount{};  // never negative; for whole values a whole number
};

// What one pass compares: the codes of the search settings, and the entered number converted
// once for the whole pass. Whole values of 1 to 4 bytes compare with `enteredValue` as real
// numbers; eight-byte and floating-point values with `exactValue`, the number as typed. The
// number kind applies at 4 bytes (IEEE single) and 8 (double); any other size holds whole
// numbers. Any byte order code other than big-endian is little-endian.
struct PassCriteria {
    std::int16_t dataSize = DataSize::kOneByte;
    std::int16_t dataType = DataType::kUnsigned;
    std::int16_t comparisonType = ComparisonType::kEqual;
    std::int16_t compareTo = CompareTo::kPreviousValue;
    double enteredValue = 0;
    std::int16_t numberKind = NumberKind::kWholeNumber;
    std::int16_t byteOrder = ByteOrder::kLittleEndian;
    ExactNumber exactValue{};
    // When set, the pass keeps by the change and ignores the comparison and compare-to codes.
    std::optional<ChangeBy> changeBy{};
};

// How far a long step has come: `done` of `total` units.
using ProgressReport = std::function<void(std::int64_t done, std::int64_t total)>;

// The candidates whose value in `current` passes the comparison with the value at the same
// position in `previous`, or with the entered number, or changed by the amount since then.
// A candidate beyond the end of either snapshot no longer names a byte of the file: it is
// dropped, and nothing outside the snapshots is read.
CandidateSet narrowCandidates(CandidateSet candidates, const Snapshot& current,
                              const Snapshot& previous, const PassCriteria& criteria,
                              const ProgressReport& progress = {});

}  // namespace trovelight
