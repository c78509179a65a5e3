// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/search_pass.h"

#include <utility>

#include "search/narrowing.h"
#include "search/value_entry.h"

namespace trovelight {

void startSearch(SearchState& state, Snapshot read, const StatusReport& report) {
    report(WorkStep::StoringOffsets);
    // Every position of the read becomes a candidate. With a non-empty read this makes
    // searchRunning true.
    state.candidateOffsets = CandidateSet::allPositions(read.length());
    // Copies before moving. Both snapshots then share the one buffer, and previousImage is never
    // left holding a moved-from read.
    state.previousImage = read;
    state.currentImage = std::move(read);
    state.bytesBefore.clear();
    report(WorkStep::Done);
}

void keepWrittenBytes(SearchState& state, std::int32_t position,
                      std::span<const std::uint8_t> bytes) {
    // Between passes the current read is the previous one.
    state.previousImage = state.previousImage.withBytesAt(position, bytes);
    state.currentImage = state.previousImage;
}

bool searchPassRuns(const SearchState& state, std::string_view valueText) {
    // An entered value must be non-empty and convert in the state's number kind. A compare-to code
    // that is neither option returns false.
    return state.compareTo == CompareTo::kPreviousValue ||
           (state.compareTo == CompareTo::kEnteredValue && !valueText.empty() &&
            valueOfKind(valueText, state.numberKind));
}

PassCriteria passCriteria(const SearchState& state, std::string_view valueText,
                          const std::optional<ChangeBy>& changeBy) {
    return {.dataSize = state.dataSize,
            .dataType = state.dataType,
            .comparisonType = state.comparisonType,
            .compareTo = state.compareTo,
            .enteredValue = enteredValue(valueText),
            .numberKind = state.numberKind,
            .byteOrder = state.byteOrder,
            .exactValue = valueOfKind(valueText, state.numberKind).value_or(ExactNumber{}),
            .changeBy = changeBy};
}

PassOutcome runSearchPass(SearchState& state, Snapshot read, std::string_view valueText,
                          const StatusReport& report, const ProgressReport& progress,
                          const std::optional<ChangeBy>& changeBy) {
    PassOutcome outcome;
    // An empty candidate set means no search is running, so the read only starts one and nothing
    // is compared.
    if (!state.searchRunning()) {
        startSearch(state, std::move(read), report);
    } else {
        report(WorkStep::ComparingValues);
        // The criteria are taken from the state before any of it changes. The new read becomes
        // current before narrowing, so the comparison is new read against previous read.
        const PassCriteria criteria = passCriteria(state, valueText, changeBy);
        state.currentImage = std::move(read);
        state.matchedOffsets =
            narrowCandidates(std::move(state.candidateOffsets), state.currentImage,
                             state.previousImage, criteria, progress);
        // The narrowed set moves back into candidateOffsets and matchedOffsets is reset. This
        // keeps matchedOffsets empty between passes.
        state.candidateOffsets = std::exchange(state.matchedOffsets, CandidateSet());
        if (rowsAreListed(state.candidateOffsets.count())) {
            report(WorkStep::ShowingValues);
            outcome.rows = buildResultRows(state);
            // Keeps bytes around each listed place only while rows are listed; any larger or empty
            // result clears them.
            state.bytesBefore.keep(state.candidateOffsets, state.currentImage, state.previousImage,
                                   state.dataSize);
        } else {
            state.bytesBefore.clear();
        }
        report(WorkStep::Done);
        // Done last, after rows and kept bytes used the old previous read. From here both
        // snapshots share the new read's buffer.
        state.previousImage = state.currentImage;
    }
    outcome.count = state.candidateOffsets.count();
    // A count of 0 also leaves candidateOffsets empty, so the next call to this function starts a
    // new search. A start on a one-byte read reports OneLeft.
    outcome.verdict = outcome.count == 0   ? PassVerdict::NoneLeft
                      : outcome.count == 1 ? PassVerdict::OneLeft
                                           : PassVerdict::SeveralLeft;
    return outcome;
}

}  // namespace trovelight
