// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "session/find_across_saves.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "search/candidate_set.h"
#include "search/narrowing.h"
#include "search/result_rows.h"
#include "search/search_pass.h"
#include "search/value_entry.h"

namespace trovelight {
namespace {

// A pass that keeps the values equal to the typed one; the read it runs on is both its current
// and its previous read.
PassCriteria equalToTyped(const SearchState& settings, std::string_view valueText) {
    // The settings' own comparison and compare-to choices are overridden, so every save is matched
    // by equality with its typed value whatever the search was set to.
    PassCriteria criteria = passCriteria(settings, valueText);
    criteria.comparisonType = ComparisonType::kEqual;
    criteria.compareTo = CompareTo::kEnteredValue;
    return criteria;
}

}  // namespace

FoundAcrossSaves findAcrossSaves(std::span<const SaveWithValue> saves,
                                 const SearchState& settings) {
    if (saves.empty()) {
        return {};
    }
    // Candidates start from the shortest read: a position past its end lies outside at least one
    // read and could never match in every one.
    const SaveWithValue& shortest =
        std::ranges::min(saves, {}, [](const SaveWithValue& save) { return save.read.length(); });
    CandidateSet found = CandidateSet::allPositions(shortest.read.length());
    for (const SaveWithValue& save : saves) {
        // Narrowing never adds positions back, so once none are left the remaining saves are
        // skipped.
        if (found.empty()) {
            break;
        }
        // Each save narrows what the saves before it kept; `found` is moved in and replaced by the
        // result.
        found = narrowCandidates(std::move(found), save.read, save.read,
                                 equalToTyped(settings, save.valueText));
    }
    FoundAcrossSaves outcome;
    outcome.count = found.count();
    // Rows are built only when rowsAreListed allows the count; each row then holds one value per
    // save, in the order of `saves`.
    if (rowsAreListed(outcome.count)) {
        std::vector<FoundRow>& rows = outcome.rows.emplace();
        rows.reserve(static_cast<std::size_t>(outcome.count));
        found.forEach([&](std::int32_t position) {
            FoundRow& row = rows.emplace_back(addressText(position, settings.showAddressAs));
            for (const SaveWithValue& save : saves) {
                row.values.push_back(valueTextAt(save.read, position, settings));
            }
        });
    }
    return outcome;
}

}  // namespace trovelight
