// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The comparison of a pass, written once and compiled once per instruction set: each file that
// includes this header gets its own copy (everything here has internal linkage) built for the
// instruction set it names (kernel_region.h), and narrowing.cpp picks the best copy the
// processor can run.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "search/bit_positions.h"
#include "search/kernel_region.h"
#include "search/narrowing.h"
#include "search/narrowing_by_instruction_set.h"
#include "search/pass_rules.h"

TROVELIGHT_KERNEL_REGION_BEGIN
namespace trovelight {
namespace {

// A first pass compares every position of the file, so it must stream both reads at the speed
// of memory. It works on blocks of 64 positions: vector compares of the bytes give one bit per
// byte (equal, below: byte_masks.h), and a value of several bytes is compared like a word in a
// dictionary, most significant byte first, by shifting and combining those bit masks
// (pass_rules.h). Where few candidates remain, each is compared on its own instead.

// ---- The pass over the candidates ----

// A pass works on stretches of kStretchWords blocks: the words of a stretch stay in the
// first-level cache until the pass decides where they go. Progress is told every few stretches,
// often enough for a moving figure, too seldom to cost anything.
constexpr std::size_t kStretchWords = 4096;
constexpr std::size_t kReportEvery = 16 * kStretchWords;
// How far ahead of the compare the reads are fetched. The processor's own prefetching keeps
// too few reads in flight once a block takes a few dozen instructions (values of several
// bytes): fetching 4 KiB ahead brings every width to the speed of one-byte values.
constexpr std::size_t kFetchAhead = 4096;

// A rule reads a block and the start of the next one: values that begin in the block end in
// the next.
constexpr std::size_t kBlockReach = 2 * kWordBits;

// Reads kBlockReach bytes from `at`, or copies what the buffer still holds into `spare` when
// they run past its end.
inline const std::uint8_t* blockAt(const Snapshot& snapshot, std::size_t offset,
                                   std::uint8_t (&spare)[kBlockReach]) {
    const std::size_t readable = static_cast<std::size_t>(snapshot.length()) + Snapshot::kPadding;
    if (offset + kBlockReach <= readable) {
        return snapshot.data() + offset;
    }
    std::memset(spare, 0, sizeof spare);
    if (offset < readable) {
        std::memcpy(spare, snapshot.data() + offset, readable - offset);
    }
    return spare;
}

// The blocks of both reads, 64 positions each, compared by one rule. It holds its own copy of
// the rule: the compiler may then keep the rule in registers, where a rule seen through a
// reference would be read again after every word the pass writes.
template <PassRule Rule>
class BlockComparer {
public:
    using Masks = typename Rule::Masks;

    BlockComparer(const PassInputs& in, const Rule& rule)
        : m_rule(rule),
          m_current(in.current),
          m_previous(in.previous),
          m_blocks(wordsForPositions(in.limit)),
          m_lastWord(lastWordPositions(in.limit)) {
        const std::size_t readable =
            static_cast<std::size_t>(std::min(in.current.length(), in.previous.length())) +
            Snapshot::kPadding;
        // A block is read directly when the two blocks after it lie whole inside both buffers
        // (the loop reads ahead the masks of the next one); the last block always takes the
        // careful way, for its mask of positions past the limit.
        m_directBlocks = std::max(std::min(readable / kWordBits, m_blocks + 1), std::size_t{2}) - 2;
    }

    std::size_t blocks() const { return m_blocks; }
    const Rule& rule() const { return m_rule; }

    Masks masksOf(std::size_t block) const {
        std::uint8_t spareNow[kBlockReach];
        std::uint8_t spareBefore[kBlockReach];
        const std::size_t offset = block * kWordBits;
        return m_rule.masks(blockAt(m_current, offset, spareNow),
                            blockAt(m_previous, offset, spareBefore));
    }

    // The positions of block `w` up to the limit.
    std::uint64_t positionsIn(std::size_t w) const { return w + 1 == m_blocks ? m_lastWord : kAll; }

    // Compares every position of blocks from .. to, writing one word a block to `out`, and
    // returns how many passed. `here` comes in with block from's masks and leaves with to's.
    std::int64_t compareAll(std::size_t from, std::size_t to, std::uint64_t* out,
                            Masks& here) const {
        const std::uint8_t* now = m_current.data();
        const std::uint8_t* before = m_previous.data();
        std::int64_t passed = 0;
        // Block w's word, from its masks and the next block's, which become `here`.
        const auto write = [&](std::size_t w, const Masks& next, std::uint64_t positions) {
            const std::uint64_t word = m_rule.kept(here, next) & positions;
            out[w - from] = word;
            passed += std::popcount(word);
            here = next;
        };
        std::size_t w = from;
        // The next block's masks are made one step ahead for every width: a value of several
        // bytes needs its first bytes, and loading ahead keeps the memory busy.
        for (const std::size_t direct = std::clamp(m_directBlocks, from, to); w < direct; ++w) {
            const std::size_t offset = (w + 1) * kWordBits;
            if constexpr (Rule::kFetchesCurrent) {
                __builtin_prefetch(now + offset + kFetchAhead);
            }
            if constexpr (Rule::kFetchesPrevious) {
                __builtin_prefetch(before + offset + kFetchAhead);
            }
            write(w, m_rule.masks(now + offset, before + offset), kAll);
        }
        for (; w < to; ++w) {
            write(w, masksOf(w + 1), positionsIn(w));
        }
        return passed;
    }

private:
    const Rule m_rule;
    const Snapshot& m_current;
    const Snapshot& m_previous;
    std::size_t m_blocks;
    std::uint64_t m_lastWord;
    std::size_t m_directBlocks;
};

// What the list of a first pass holds: the positions that passed, or those that failed.
enum class Listing { Kept, Dropped };

// A bitmap of `total` words whose first `filled` words hold the positions the list stands for
// (all of its positions lie there). The words after those are left uninitialised, for the pass
// to write.
inline BitmapWords bitmapOfListed(const PositionList& listed, Listing listing, std::size_t filled,
                                  std::size_t total) {
    BitmapWords bitmap(total);
    std::fill_n(bitmap.begin(), filled, listing == Listing::Kept ? 0 : kAll);
    for (const std::int32_t position : listed) {
        const auto at = static_cast<std::size_t>(position - 1);
        bitmap[at / kWordBits] ^= std::uint64_t{1} << (at % kWordBits);
    }
    return bitmap;
}

// Clears the bits of the excluded positions that fall in words from .. to (`words` starts at
// word `from`), moving `next` past them, and returns how many of those bits were set.
inline std::int64_t clearExcluded(std::span<std::uint64_t> words, std::size_t from,
                                  std::span<const std::int32_t>& next) {
    std::int64_t cleared = 0;
    const std::size_t to = from + words.size();
    std::size_t used = 0;
    for (; used < next.size() && static_cast<std::size_t>(next[used] - 1) / kWordBits < to;
         ++used) {
        const auto at = static_cast<std::size_t>(next[used] - 1);
        std::uint64_t& word = words[at / kWordBits - from];
        const std::uint64_t bit = std::uint64_t{1} << (at % kWordBits);
        cleared += (word & bit) != 0;
        word &= ~bit;
    }
    next = next.subspan(used);
    return cleared;
}

// A pass over every position up to the limit but the `excluded` ones. Each stretch is compared
// into a small buffer. The first stretch chooses what to list: the positions that pass when few
// do, those that fail when few do. While the list stays the smaller form it grows stretch by
// stretch; once a bitmap is smaller the pass writes its words straight into one. A pass that
// keeps few positions, or drops few, so never builds a bitmap of the whole file, nor scans one.
template <PassRule Rule>
CandidateSet narrowAllPositions(const PassInputs& in, const Rule& rule,
                                std::span<const std::int32_t> excluded = {}) {
    const BlockComparer<Rule> blocks(in, rule);
    const std::size_t total = blocks.blocks();
    std::array<std::uint64_t, kStretchWords> stretch;
    Listing listing = Listing::Kept;
    PositionList listed;
    BitmapWords bitmap;
    BackgroundPageIn pageIn;
    std::int64_t count = 0;
    typename BlockComparer<Rule>::Masks here = blocks.masksOf(0);
    for (std::size_t from = 0; from < total; from += kStretchWords) {
        const std::size_t to = std::min(from + kStretchWords, total);
        const bool intoBitmap = !bitmap.empty();
        const std::span<std::uint64_t> words(intoBitmap ? bitmap.data() + from : stretch.data(),
                                             to - from);
        const std::int64_t passed =
            blocks.compareAll(from, to, words.data(), here) - clearExcluded(words, from, excluded);
        if (!intoBitmap) {
            const auto first = static_cast<std::int64_t>(from * kWordBits);
            const std::int64_t positions =
                std::min(static_cast<std::int64_t>(to * kWordBits), std::int64_t{in.limit}) - first;
            if (from == 0) {
                listing = passed * 2 <= positions ? Listing::Kept : Listing::Dropped;
            }
            const bool listsKept = listing == Listing::Kept;
            const std::int64_t listedHere = listsKept ? passed : positions - passed;
            const std::int64_t listedBefore = listsKept ? count : first - count;
            if (CandidateSet::arrayIsSmaller(listedHere, positions) &&
                CandidateSet::arrayIsSmaller(listedBefore + listedHere, in.limit)) {
                if (listed.capacity() == 0) {
                    // The first stretch foretells the rest: room for a quarter more positions
                    // in every stretch than it listed, so that the list seldom has to move.
                    const std::size_t stretches = (total + kStretchWords - 1) / kStretchWords;
                    listed.reserve(
                        std::min(static_cast<std::size_t>(listedHere) * stretches * 5 / 4,
                                 static_cast<std::size_t>(in.limit) / 32) +
                        kWordBits);
                }
                const auto firstPosition = static_cast<std::int32_t>(first) + 1;
                if (listsKept) {
                    appendBitPositions(words, firstPosition, listedHere, listed);
                } else {
                    appendClearPositions(words, blocks.positionsIn(to - 1), firstPosition,
                                         listedHere, listed);
                }
            } else {
                bitmap = bitmapOfListed(listed, listing, from, total);
                pageIn = BackgroundPageIn(bitmap.data() + to, (total - to) * sizeof(std::uint64_t));
                listed = PositionList();
                std::ranges::copy(words, bitmap.begin() + static_cast<std::ptrdiff_t>(from));
            }
        }
        count += passed;
        if (to % kReportEvery == 0) {
            in.progress(static_cast<std::int64_t>(to), static_cast<std::int64_t>(total));
        }
    }
    pageIn = BackgroundPageIn();
    if (!bitmap.empty()) {
        return CandidateSet::fromBitmap(std::move(bitmap), in.limit, count);
    }
    return listing == Listing::Kept ? CandidateSet::fromPositions(std::move(listed))
                                    : CandidateSet::allPositionsBut(in.limit, std::move(listed));
}

// A later pass over a bitmap, narrowed in place. Blocks with many candidates are compared
// whole; where only a few remain, each is compared on its own.
template <PassRule Rule>
CandidateSet narrowBitmap(CandidateSet candidates, const PassInputs& in, const Rule& rule) {
    const BlockComparer<Rule> blocks(in, rule);
    const std::uint8_t* now = in.current.data();
    const std::uint8_t* before = in.previous.data();
    BitmapWords words = std::move(candidates).takeWords();
    words.resize(blocks.blocks());
    constexpr int kFewCandidates = 6;
    typename BlockComparer<Rule>::Masks here{};
    std::size_t hereBlock = words.size();  // none yet
    std::int64_t count = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::uint64_t word = words[w] & blocks.positionsIn(w);
        if (std::popcount(word) > kFewCandidates) {
            if (hereBlock != w) {
                here = blocks.masksOf(w);
            }
            const auto next = blocks.masksOf(w + 1);
            words[w] = word & blocks.rule().kept(here, next);
            here = next;
            hereBlock = w + 1;
        } else {
            const std::size_t offset = w * kWordBits;
            std::uint64_t kept = 0;
            for (std::uint64_t bits = word; bits != 0; bits &= bits - 1) {
                const int i = std::countr_zero(bits);
                kept |= static_cast<std::uint64_t>(
                            blocks.rule().keeps(now + offset + i, before + offset + i))
                        << i;
            }
            words[w] = kept;
        }
        count += std::popcount(words[w]);
        if ((w + 1) % kReportEvery == 0) {
            in.progress(static_cast<std::int64_t>(w + 1), static_cast<std::int64_t>(words.size()));
        }
    }
    return CandidateSet::fromBitmap(std::move(words), in.limit, count);
}
// A later pass over a sorted array: each candidate is compared on its own.
template <PassRule Rule>
CandidateSet narrowSorted(CandidateSet candidates, const PassInputs& in, const Rule& rule) {
    const std::uint8_t* now = in.current.data();
    const std::uint8_t* before = in.previous.data();
    PositionList positions = std::move(candidates).takePositions();
    std::size_t seen = 0;
    const auto dropped = std::ranges::remove_if(positions, [&](std::int32_t position) {
        if (++seen % (kReportEvery * kWordBits) == 0) {
            in.progress(static_cast<std::int64_t>(seen),
                        static_cast<std::int64_t>(positions.size()));
        }
        const auto at = static_cast<std::size_t>(position - 1);
        return position > in.limit || !rule.keeps(now + at, before + at);
    });
    positions.erase(dropped.begin(), dropped.end());
    return CandidateSet::fromPositions(std::move(positions));
}

template <PassRule Rule>
CandidateSet narrowWith(CandidateSet candidates, const PassInputs& in, const Rule& rule) {
    switch (candidates.form()) {
        case CandidateSet::Form::AllPositions:
            return narrowAllPositions(in, rule);
        case CandidateSet::Form::AllBut:
            return narrowAllPositions(in, rule, candidates.excludedPositions());
        case CandidateSet::Form::Bitmap:
            return narrowBitmap(std::move(candidates), in, rule);
        case CandidateSet::Form::Sorted:
            return narrowSorted(std::move(candidates), in, rule);
        case CandidateSet::Form::Empty:
            break;
    }
    return {};
}

// ---- The choice of rule ----

// The values that pass a comparison with the entered number: lowest .. highest, or outside.
struct KeptValues {
    Int128 lowest = 1;
    Int128 highest = 0;  // empty
    bool outside = false;
};

// From the whole numbers at or below and at or above the entered number, which are the same
// when it is whole.
KeptValues keptValues(std::int16_t comparisonType, Int128 floor, Int128 ceiling) {
    // Beyond every eight-byte value, and beyond floorAndCeiling's +-2^70.
    constexpr Int128 kBelowAll = -(Int128{1} << 72);
    constexpr Int128 kAboveAll = Int128{1} << 72;
    const bool whole = floor == ceiling;
    switch (comparisonType) {
        case ComparisonType::kLessThan:
            return {kBelowAll, ceiling - 1, false};
        case ComparisonType::kGreaterThan:
            return {floor + 1, kAboveAll, false};
        case ComparisonType::kLessOrEqual:
            return {kBelowAll, floor, false};
        case ComparisonType::kGreaterOrEqual:
            return {ceiling, kAboveAll, false};
        case ComparisonType::kEqual:
            return whole ? KeptValues{floor, floor, false} : KeptValues{};
        case ComparisonType::kNotEqual:
            return whole ? KeptValues{floor, floor, true} : KeptValues{1, 0, true};
        default:
            return {};
    }
}

// Every whole value of 1 to 4 bytes lies well inside +-2^40: the entered double clamped to
// that range, then rewritten on whole numbers, keeps every outcome of the comparison. An
// eight-byte value is compared with the number as typed, which a double may not hold.
constexpr double kClamp = 0x1p40;

KeptValues keptWholeValues(const PassCriteria& criteria) {
    if (criteria.dataSize == DataSize::kEightBytes) {
        const auto [floor, ceiling] = floorAndCeiling(criteria.exactValue);
        return keptValues(criteria.comparisonType, floor, ceiling);
    }
    const double entered = criteria.enteredValue;
    if (std::isnan(entered)) {
        return {1, 0, criteria.comparisonType == ComparisonType::kNotEqual};
    }
    const double r = std::clamp(entered, -kClamp, kClamp);
    return keptValues(criteria.comparisonType, static_cast<Int128>(std::floor(r)),
                      static_cast<Int128>(std::ceil(r)));
}

template <int Width, bool Signed, bool BigEndian>
CandidateSet narrowWhole(CandidateSet candidates, const PassInputs& in) {
    const PassCriteria& criteria = in.criteria;
    auto narrow = [&](const PassRule auto& rule) {
        return narrowWith(std::move(candidates), in, rule);
    };
    if (criteria.compareTo == CompareTo::kEnteredValue) {
        const Int128 lowestValue = Signed ? -(Int128{1} << (8 * Width - 1)) : 0;
        const Int128 highestValue = lowestValue + (Int128{1} << (8 * Width)) - 1;
        const KeptValues values = keptWholeValues(criteria);
        const Int128 lowest = std::max(values.lowest, lowestValue);
        const Int128 highest = std::min(values.highest, highestValue);
        const bool lower = lowest > lowestValue;
        const bool upper = highest < highestValue;
        if (lowest > highest || (!lower && !upper)) {
            // Every value of this width lies outside, or every one inside: all are kept, or none.
            const bool keepsAll = (lowest > highest) == values.outside;
            return keepsAll ? narrow(KeepEverything{}) : CandidateSet();
        }
        // The rules compare patterns: the values counted up from the lowest.
        const auto low = static_cast<Lane<Width>>(lowest - lowestValue);
        const auto high = static_cast<Lane<Width>>(highest - lowestValue);
        if (lowest == highest) {
            return narrow(
                EnteredRule<Width, Signed, BigEndian, Bounds::Single>{low, high, values.outside});
        }
        // Every comparison but = and != leaves one side open.
        return lower ? narrow(EnteredRule<Width, Signed, BigEndian, Bounds::Lower>{low, high,
                                                                                   values.outside})
                     : narrow(EnteredRule<Width, Signed, BigEndian, Bounds::Upper>{low, high,
                                                                                   values.outside});
    }
    switch (criteria.comparisonType) {
        case ComparisonType::kLessThan:
            return narrow(PreviousRule<Width, Signed, BigEndian, Comparison::Less>{});
        case ComparisonType::kGreaterThan:
            return narrow(PreviousRule<Width, Signed, BigEndian, Comparison::Greater>{});
        case ComparisonType::kLessOrEqual:
            return narrow(PreviousRule<Width, Signed, BigEndian, Comparison::LessOrEqual>{});
        case ComparisonType::kGreaterOrEqual:
            return narrow(PreviousRule<Width, Signed, BigEndian, Comparison::GreaterOrEqual>{});
        case ComparisonType::kEqual:
            return narrow(PreviousRule<Width, Signed, BigEndian, Comparison::Equal>{});
        case ComparisonType::kNotEqual:
            return narrow(PreviousRule<Width, Signed, BigEndian, Comparison::NotEqual>{});
        default:
            return {};
    }
}

// A whole value changed by an exact amount: none can change by more than its range.
template <int Width, bool BigEndian, Change Direction>
CandidateSet narrowWholeChange(CandidateSet candidates, const PassInputs& in, Int128 amount) {
    using Test = WholeChange<Width, Direction>;
    using Pattern = typename Test::Pattern;
    if (amount < 0 || amount >= Int128{1} << (8 * Width)) {
        return {};
    }
    const auto flip = static_cast<Pattern>(in.criteria.dataType == DataType::kSigned
                                               ? std::uint64_t{1} << (8 * sizeof(Pattern) - 1)
                                               : 0);
    const Test test{flip, static_cast<Pattern>(static_cast<Pattern>(amount) << Test::kUnusedBits)};
    return narrowWith(std::move(candidates), in, LaneRule<Pattern, BigEndian, Test>{test});
}

template <int Width, bool BigEndian>
CandidateSet narrowWholeBySetting(CandidateSet candidates, const PassInputs& in) {
    const PassCriteria& criteria = in.criteria;
    if (criteria.changeBy) {
        const auto [floor, ceiling] = floorAndCeiling(criteria.changeBy->amount);
        if (floor != ceiling) {
            return {};
        }
        switch (criteria.changeBy->direction) {
            case Change::Increased:
                return narrowWholeChange<Width, BigEndian, Change::Increased>(std::move(candidates),
                                                                              in, floor);
            case Change::Decreased:
                return narrowWholeChange<Width, BigEndian, Change::Decreased>(std::move(candidates),
                                                                              in, floor);
            case Change::Either:
                return narrowWholeChange<Width, BigEndian, Change::Either>(std::move(candidates),
                                                                           in, floor);
        }
        return {};
    }
    return criteria.dataType == DataType::kSigned
               ? narrowWhole<Width, true, BigEndian>(std::move(candidates), in)
               : narrowWhole<Width, false, BigEndian>(std::move(candidates), in);
}

template <int Width>
CandidateSet narrowWholeByOrder(CandidateSet candidates, const PassInputs& in) {
    // One byte reads alike in either order.
    return Width > 1 && in.criteria.byteOrder == ByteOrder::kBigEndian
               ? narrowWholeBySetting<Width, true>(std::move(candidates), in)
               : narrowWholeBySetting<Width, false>(std::move(candidates), in);
}

// The floating-point values inside lowest .. highest (both included); with `outside`, those
// outside, NaNs among them.
template <typename Floating>
struct FloatingRange {
    Floating lowest;
    Floating highest;
    bool outside = false;
};

// The values of a type that round to `n` at its decimal places (roundingInterval): the bounds
// of the interval rounded inwards to the type, so that comparing with them is exact.
template <typename Floating>
FloatingRange<Floating> valuesRoundingTo(const ExactNumber& n) {
    constexpr Floating kInfinity = std::numeric_limits<Floating>::infinity();
    const RoundingInterval interval = roundingInterval(n);
    const auto [lowBelow, lowAbove] = enclosingValues<Floating>(interval.low);
    const auto [highBelow, highAbove] = enclosingValues<Floating>(interval.high);
    return {interval.lowIncluded ? lowAbove : std::nextafter(lowBelow, kInfinity),
            interval.highIncluded ? highBelow : std::nextafter(highAbove, -kInfinity)};
}

// The floating-point values that pass a comparison with the entered number: = and != by the
// rounding rule, the others exactly. The bounds are the number rounded to the type in the
// direction that keeps each comparison exact: below N is at most the value below N's upper
// neighbour. None when the comparison is unknown.
template <typename Floating>
std::optional<FloatingRange<Floating>> floatingRange(std::int16_t comparisonType,
                                                     const ExactNumber& n) {
    constexpr Floating kInfinity = std::numeric_limits<Floating>::infinity();
    const auto [below, above] = enclosingValues<Floating>(n);
    switch (comparisonType) {
        case ComparisonType::kLessThan:
            return FloatingRange<Floating>{-kInfinity, std::nextafter(above, -kInfinity)};
        case ComparisonType::kGreaterThan:
            return FloatingRange<Floating>{std::nextafter(below, kInfinity), kInfinity};
        case ComparisonType::kLessOrEqual:
            return FloatingRange<Floating>{-kInfinity, below};
        case ComparisonType::kGreaterOrEqual:
            return FloatingRange<Floating>{above, kInfinity};
        case ComparisonType::kEqual:
            return valuesRoundingTo<Floating>(n);
        case ComparisonType::kNotEqual: {
            FloatingRange<Floating> range = valuesRoundingTo<Floating>(n);
            range.outside = true;
            return range;
        }
        default:
            return std::nullopt;
    }
}

template <typename Floating, bool BigEndian>
CandidateSet narrowFloatingEntered(CandidateSet candidates, const PassInputs& in) {
    const auto range = floatingRange<Floating>(in.criteria.comparisonType, in.criteria.exactValue);
    if (!range) {
        return {};
    }
    auto narrow = [&]<Bounds Kind>() {
        const FloatingInside<Floating, Kind> test{{}, range->lowest, range->highest};
        return narrowWith(
            std::move(candidates), in,
            LaneRule<Floating, BigEndian, FloatingInside<Floating, Kind>>{test, range->outside});
    };
    constexpr Floating kInfinity = std::numeric_limits<Floating>::infinity();
    if (range->lowest > range->highest) {
        // Nothing inside: != keeps every value, NaNs too.
        return range->outside ? narrowWith(std::move(candidates), in, KeepEverything{})
                              : CandidateSet();
    }
    // An infinite bound lets through every value on its side but NaNs, which the other
    // compare turns away.
    if (range->highest == kInfinity) {
        return narrow.template operator()<Bounds::Lower>();
    }
    if (range->lowest == -kInfinity) {
        return narrow.template operator()<Bounds::Upper>();
    }
    return narrow.template operator()<Bounds::Both>();
}

template <typename Floating, bool BigEndian, Change Direction>
CandidateSet narrowFloatingChange(CandidateSet candidates, const PassInputs& in) {
    const FloatingRange<Floating> amounts =
        valuesRoundingTo<Floating>(in.criteria.changeBy->amount);
    const FloatingChange<Floating, Direction> test{{}, amounts.lowest, amounts.highest};
    return narrowWith(std::move(candidates), in,
                      LaneRule<Floating, BigEndian, FloatingChange<Floating, Direction>>{test});
}

template <typename Floating, bool BigEndian>
CandidateSet narrowFloating(CandidateSet candidates, const PassInputs& in) {
    const PassCriteria& criteria = in.criteria;
    auto narrow = [&]<Comparison Op>() {
        if constexpr (sizeof(Floating) == 4 && !kOrders<Op>) {
            return narrowWith(std::move(candidates), in, FloatSameRule<BigEndian, Op>{});
        } else {
            return narrowWith(std::move(candidates), in,
                              LaneRule<Floating, BigEndian, FloatingPrevious<Floating, Op>>{});
        }
    };
    if (criteria.changeBy) {
        switch (criteria.changeBy->direction) {
            case Change::Increased:
                return narrowFloatingChange<Floating, BigEndian, Change::Increased>(
                    std::move(candidates), in);
            case Change::Decreased:
                return narrowFloatingChange<Floating, BigEndian, Change::Decreased>(
                    std::move(candidates), in);
            case Change::Either:
                return narrowFloatingChange<Floating, BigEndian, Change::Either>(
                    std::move(candidates), in);
        }
        return {};
    }
    if (criteria.compareTo == CompareTo::kEnteredValue) {
        return narrowFloatingEntered<Floating, BigEndian>(std::move(candidates), in);
    }
    switch (criteria.comparisonType) {
        case ComparisonType::kLessThan:
            return narrow.template operator()<Comparison::Less>();
        case ComparisonType::kGreaterThan:
            return narrow.template operator()<Comparison::Greater>();
        case ComparisonType::kLessOrEqual:
            return narrow.template operator()<Comparison::LessOrEqual>();
        case ComparisonType::kGreaterOrEqual:
            return narrow.template operator()<Comparison::GreaterOrEqual>();
        case ComparisonType::kEqual:
            return narrow.template operator()<Comparison::Equal>();
        case ComparisonType::kNotEqual:
            return narrow.template operator()<Comparison::NotEqual>();
        default:
            return {};
    }
}

template <typename Floating>
CandidateSet narrowFloatingByOrder(CandidateSet candidates, const PassInputs& in) {
    return in.criteria.byteOrder == ByteOrder::kBigEndian
               ? narrowFloating<Floating, true>(std::move(candidates), in)
               : narrowFloating<Floating, false>(std::move(candidates), in);
}

// Any size other than 1 to 4 and 8 reads every value as 0: one comparison of 0 decides for all.
bool zeroIsKept(const PassCriteria& criteria) {
    if (criteria.changeBy) {
        return criteria.changeBy->amount.isZero();
    }
    if (criteria.compareTo == CompareTo::kEnteredValue) {
        const KeptValues values = keptWholeValues(criteria);
        return (values.lowest <= 0 && 0 <= values.highest) != values.outside;
    }
    return criteria.comparisonType == ComparisonType::kLessOrEqual ||
           criteria.comparisonType == ComparisonType::kGreaterOrEqual ||
           criteria.comparisonType == ComparisonType::kEqual;
}

// The candidates up to the limit (no further than either read reaches) that pass.
CandidateSet narrowWithin(CandidateSet candidates, const PassInputs& in) {
    const PassCriteria& criteria = in.criteria;
    const bool floating = criteria.numberKind == NumberKind::kFloatingPoint;
    switch (criteria.dataSize) {
        case DataSize::kOneByte:
            return narrowWholeByOrder<1>(std::move(candidates), in);
        case DataSize::kTwoBytes:
            return narrowWholeByOrder<2>(std::move(candidates), in);
        case DataSize::kThreeBytes:
            return narrowWholeByOrder<3>(std::move(candidates), in);
        case DataSize::kFourBytes:
            return floating ? narrowFloatingByOrder<float>(std::move(candidates), in)
                            : narrowWholeByOrder<4>(std::move(candidates), in);
        case DataSize::kEightBytes:
            return floating ? narrowFloatingByOrder<double>(std::move(candidates), in)
                            : narrowWholeByOrder<8>(std::move(candidates), in);
        default:
            return zeroIsKept(criteria) ? narrowWith(std::move(candidates), in, KeepEverything{})
                                        : CandidateSet();
    }
}

}  // namespace
}  // namespace trovelight
TROVELIGHT_KERNEL_REGION_END

namespace trovelight {
namespace {

// The copy of the file that includes this header, under the name TROVELIGHT_KERNEL and the
// tests call it by. It may use the features its target names and those the compiler's options
// allow in the whole file.
consteval PassKernel passKernelOfThisFile(std::string_view name) {
#if defined(TROVELIGHT_KERNEL_TARGET)
    constexpr std::string_view target = TROVELIGHT_KERNEL_TARGET;
#else
    constexpr std::string_view target;
#endif
    return {name, narrowWithin, target, featuresNamed(target) | kFeaturesOfThisFile};
}

}  // namespace
}  // namespace trovelight
