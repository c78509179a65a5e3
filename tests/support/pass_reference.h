// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "search/candidate_set.h"
#include "search/narrowing.h"
#include "search/value_reading.h"

namespace trovelight::testing {

// The comparison of a pass as the program defines it: values read through the hexadecimal
// readers, compared as real numbers, candidates outside either read dropped. The tests and the
// fuzzers hold the fast pass to it.
inline std::vector<std::int32_t> referencePass(const Snapshot& current, const Snapshot& previous,
                                               const std::vector<std::int32_t>& candidates,
                                               const PassCriteria& criteria) {
    SearchState state;
    state.currentImage = current;
    state.previousImage = previous;
    state.dataType = criteria.dataType;
    std::vector<std::int32_t> kept;
    for (const std::int32_t p : candidates) {
        if (p > current.length() || p > previous.length()) {
            continue;
        }
        const double c = ReadCurrentValue(state, p, criteria.dataSize);
        const double r = criteria.compareTo == CompareTo::kPreviousValue
                             ? ReadPreviousValue(state, p, criteria.dataSize)
                             : criteria.enteredValue;
        const std::int16_t op = criteria.comparisonType;
        const bool keep = op == ComparisonType::kLessThan         ? c < r
                          : op == ComparisonType::kGreaterThan    ? c > r
                          : op == ComparisonType::kLessOrEqual    ? c <= r
                          : op == ComparisonType::kGreaterOrEqual ? c >= r
                          : op == ComparisonType::kEqual          ? c == r
                          : op == ComparisonType::kNotEqual       ? c != r
                                                                  : false;
        if (keep) {
            kept.push_back(p);
        }
    }
    return kept;
}

inline PositionList sortedList(const std::vector<std::int32_t>& positions) {
    return PositionList(positions.begin(), positions.end());
}

// The same positions held in the given form of the candidate set: every position 1 .. length
// (whatever `positions` says), a bitmap of `length` bits, a sorted array, or every position
// 1 .. length but those missing from `positions` (which must then lie within 1 .. length).
inline CandidateSet candidatesInForm(CandidateSet::Form form,
                                     const std::vector<std::int32_t>& positions,
                                     std::int32_t length) {
    switch (form) {
        case CandidateSet::Form::AllPositions:
            return CandidateSet::allPositions(length);
        case CandidateSet::Form::Bitmap: {
            BitmapWords words(wordsForPositions(length), 0);
            for (const std::int32_t p : positions) {
                words[static_cast<std::size_t>(p - 1) / 64] |= std::uint64_t{1} << ((p - 1) % 64);
            }
            return CandidateSet::fromBitmap(std::move(words), length);
        }
        case CandidateSet::Form::AllBut: {
            PositionList excluded;
            auto kept = positions.begin();
            for (std::int32_t p = 1; p <= length; ++p) {
                if (kept != positions.end() && *kept == p) {
                    ++kept;
                } else {
                    excluded.push_back(p);
                }
            }
            return CandidateSet::allPositionsBut(length, std::move(excluded));
        }
        default:
            return CandidateSet::fromPositions(sortedList(positions));
    }
}

}  // namespace trovelight::testing
