// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "search/value_reading.h"

namespace trovelight {
namespace {

// Every value of 1 to 4 bytes lies well inside +-2^40, so an entered number can be clamped to
// that range and its comparisons rewritten on whole numbers without changing any outcome.
constexpr double kClamp = 0x1p40;
constexpr std::int64_t kBelowAll = -(std::int64_t{1} << 41);
constexpr std::int64_t kAboveAll = std::int64_t{1} << 41;
constexpr std::int64_t kNoValue = std::int64_t{1} << 42;

// A comparison with an entered number r, rewritten for whole values c: keep c when it lies in
// lowest .. highest, or outside it when `outside` is set.
struct KeptRange {
    std::int64_t lowest = kNoValue;
    std::int64_t highest = kNoValue;
    bool outside = false;

    bool keeps(std::int64_t value) const {
        const bool inside = static_cast<std::uint64_t>(value - lowest) <=
                            static_cast<std::uint64_t>(highest - lowest);
        return inside != outside;
    }
};

KeptRange keptRange(std::int16_t comparisonType, double entered) {
    if (std::isnan(entered)) {
        return {kNoValue, kNoValue, comparisonType == 5};
    }
    const double r = std::clamp(entered, -kClamp, kClamp);
    const auto floorR = static_cast<std::int64_t>(std::floor(r));
    const auto ceilR = static_cast<std::int64_t>(std::ceil(r));
    const std::int64_t equalTo = floorR == ceilR ? floorR : kNoValue;
    switch (comparisonType) {
        case 0:
            return {kBelowAll, ceilR - 1, false};
        case 1:
            return {floorR + 1, kAboveAll, false};
        case 2:
            return {kBelowAll, floorR, false};
        case 3:
            return {ceilR, kAboveAll, false};
        case 4:
            return {equalTo, equalTo, false};
        case 5:
            return {equalTo, equalTo, true};
        default:
            return {};
    }
}

struct WithEntered {
    KeptRange range;
    bool keeps(std::int64_t current, std::int64_t) const { return range.keeps(current); }
};

template <typename Compare>
struct WithPrevious {
    bool keeps(std::int64_t current, std::int64_t previous) const {
        return Compare{}(current, previous);
    }
};

// Positions `first` .. `first + count - 1` (count at most 64) as one word of kept bits.
template <int Width, bool Signed, typename Rule>
std::uint64_t keptBits(const Snapshot& current, const Snapshot& previous, std::int32_t first,
                       int count, const Rule& rule) {
    const std::uint8_t* now = current.data() + (first - 1);
    const std::uint8_t* before = previous.data() + (first - 1);
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i) {
        const bool keep =
            rule.keeps(loadValue<Width, Signed>(now + i), loadValue<Width, Signed>(before + i));
        bits |= static_cast<std::uint64_t>(keep) << i;
    }
    return bits;
}

template <int Width, bool Signed, typename Rule>
CandidateSet narrowWith(CandidateSet candidates, const Snapshot& current, const Snapshot& previous,
                        std::int32_t limit, const Rule& rule) {
    using Form = CandidateSet::Form;
    constexpr int kWordBits = CandidateSet::kWordBits;
    if (candidates.form() == Form::Sorted) {
        std::vector<std::int32_t> positions = std::move(candidates).takePositions();
        const auto end = std::ranges::remove_if(positions, [&](std::int32_t position) {
            return position > limit ||
                   !rule.keeps(loadValue<Width, Signed>(current.data() + (position - 1)),
                               loadValue<Width, Signed>(previous.data() + (position - 1)));
        });
        positions.erase(end.begin(), end.end());
        return CandidateSet::fromPositions(std::move(positions));
    }
    const bool allPositions = candidates.form() == Form::AllPositions;
    std::vector<std::uint64_t> words =
        allPositions ? std::vector<std::uint64_t>() : std::move(candidates).takeWords();
    words.resize(wordsForPositions(limit), allPositions ? ~std::uint64_t{0} : 0);
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (words[w] == 0) {
            continue;
        }
        const auto first = static_cast<std::int32_t>(w * kWordBits) + 1;
        const int count = std::min(kWordBits, limit - first + 1);
        words[w] &= keptBits<Width, Signed>(current, previous, first, count, rule);
    }
    return CandidateSet::fromBitmap(std::move(words), limit);
}

template <int Width, bool Signed>
CandidateSet narrowBySize(CandidateSet candidates, const Snapshot& current,
                          const Snapshot& previous, std::int32_t limit,
                          const PassCriteria& criteria) {
    if (criteria.compareTo == 1) {
        const WithEntered rule{keptRange(criteria.comparisonType, criteria.enteredValue)};
        return narrowWith<Width, Signed>(std::move(candidates), current, previous, limit, rule);
    }
    switch (criteria.comparisonType) {
        case 0:
            return narrowWith<Width, Signed>(std::move(candidates), current, previous, limit,
                                             WithPrevious<std::less<>>{});
        case 1:
            return narrowWith<Width, Signed>(std::move(candidates), current, previous, limit,
                                             WithPrevious<std::greater<>>{});
        case 2:
            return narrowWith<Width, Signed>(std::move(candidates), current, previous, limit,
                                             WithPrevious<std::less_equal<>>{});
        case 3:
            return narrowWith<Width, Signed>(std::move(candidates), current, previous, limit,
                                             WithPrevious<std::greater_equal<>>{});
        case 4:
            return narrowWith<Width, Signed>(std::move(candidates), current, previous, limit,
                                             WithPrevious<std::equal_to<>>{});
        case 5:
            return narrowWith<Width, Signed>(std::move(candidates), current, previous, limit,
                                             WithPrevious<std::not_equal_to<>>{});
        default:
            return {};
    }
}

template <bool Signed>
CandidateSet narrowBySign(CandidateSet candidates, const Snapshot& current,
                          const Snapshot& previous, std::int32_t limit,
                          const PassCriteria& criteria) {
    switch (criteria.dataSize) {
        case 1:
            return narrowBySize<1, Signed>(std::move(candidates), current, previous, limit,
                                           criteria);
        case 2:
            return narrowBySize<2, Signed>(std::move(candidates), current, previous, limit,
                                           criteria);
        case 3:
            return narrowBySize<3, Signed>(std::move(candidates), current, previous, limit,
                                           criteria);
        case 4:
            return narrowBySize<4, Signed>(std::move(candidates), current, previous, limit,
                                           criteria);
        default:
            // Any other size reads every value as 0.
            return narrowBySize<0, Signed>(std::move(candidates), current, previous, limit,
                                           criteria);
    }
}

}  // namespace

CandidateSet narrowCandidates(CandidateSet candidates, const Snapshot& current,
                              const Snapshot& previous, const PassCriteria& criteria) {
    const std::int32_t limit = std::min({candidates.extent(), current.length(), previous.length()});
    if (candidates.empty() || limit < 1) {
        return {};
    }
    return criteria.dataType == 1
               ? narrowBySign<true>(std::move(candidates), current, previous, limit, criteria)
               : narrowBySign<false>(std::move(candidates), current, previous, limit, criteria);
}

}  // namespace trovelight
