// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The comparison of a pass, written once and compiled once per instruction set: each file that
// includes this header gets its own copy (everything here has internal linkage) built with that
// file's compiler options, and narrowing.cpp picks the best copy the processor can run.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "search/bit_positions.h"
#include "search/narrowing.h"
#include "search/narrowing_by_instruction_set.h"
#include "search/pass_rules.h"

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

// Reads 64 bytes from `at`, or copies what the buffer still holds into `spare` when the block
// runs past its end.
inline const std::uint8_t* blockAt(const Snapshot& snapshot, std::size_t offset,
                                   std::uint8_t (&spare)[kWordBits]) {
    const std::size_t readable = static_cast<std::size_t>(snapshot.length()) + Snapshot::kPadding;
    if (offset + kWordBits <= readable) {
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
        // A block is read directly when the block after it lies whole inside both buffers; the
        // last block always takes the careful way, for its mask of positions past the limit.
        m_directBlocks = std::max(std::min(readable / kWordBits, m_blocks), std::size_t{1}) - 1;
    }

    std::size_t blocks() const { return m_blocks; }
    const Rule& rule() const { return m_rule; }

    Masks masksOf(std::size_t block) const {
        std::uint8_t spareNow[kWordBits];
        std::uint8_t spareBefore[kWordBits];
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

// Every whole value of 1 to 4 bytes lies well inside +-2^40: an entered number clamped to that
// range, then rewritten on whole numbers, keeps every outcome of the comparison.
constexpr double kClamp = 0x1p40;

// The values that pass a comparison with the entered number: lowest .. highest, or outside.
struct KeptValues {
    std::int64_t lowest = 1;
    std::int64_t highest = 0;  // empty
    bool outside = false;
};

KeptValues keptValues(std::int16_t comparisonType, double entered) {
    constexpr std::int64_t kBelowAll = -(std::int64_t{1} << 41);
    constexpr std::int64_t kAboveAll = std::int64_t{1} << 41;
    if (std::isnan(entered)) {
        return {1, 0, comparisonType == ComparisonType::kNotEqual};
    }
    const double r = std::clamp(entered, -kClamp, kClamp);
    const auto floorR = static_cast<std::int64_t>(std::floor(r));
    const auto ceilR = static_cast<std::int64_t>(std::ceil(r));
    const bool whole = floorR == ceilR;
    switch (comparisonType) {
        case ComparisonType::kLessThan:
            return {kBelowAll, ceilR - 1, false};
        case ComparisonType::kGreaterThan:
            return {floorR + 1, kAboveAll, false};
        case ComparisonType::kLessOrEqual:
            return {kBelowAll, floorR, false};
        case ComparisonType::kGreaterOrEqual:
            return {ceilR, kAboveAll, false};
        case ComparisonType::kEqual:
            return whole ? KeptValues{floorR, floorR, false} : KeptValues{};
        case ComparisonType::kNotEqual:
            return whole ? KeptValues{floorR, floorR, true} : KeptValues{1, 0, true};
        default:
            return {};
    }
}

template <int Width, bool Signed>
CandidateSet narrowBySize(CandidateSet candidates, const PassInputs& in) {
    const PassCriteria& criteria = in.criteria;
    auto narrow = [&](const PassRule auto& rule) {
        return narrowWith(std::move(candidates), in, rule);
    };
    if (criteria.compareTo == CompareTo::kEnteredValue) {
        const std::int64_t lowestValue = Signed ? -(std::int64_t{1} << (8 * Width - 1)) : 0;
        const std::int64_t highestValue = lowestValue + (std::int64_t{1} << (8 * Width)) - 1;
        const KeptValues values = keptValues(criteria.comparisonType, criteria.enteredValue);
        const std::int64_t lowest = std::max(values.lowest, lowestValue);
        const std::int64_t highest = std::min(values.highest, highestValue);
        const bool lower = lowest > lowestValue;
        const bool upper = highest < highestValue;
        if (lowest > highest || (!lower && !upper)) {
            // Every value of this width lies outside, or every one inside: all are kept, or none.
            const bool keepsAll = (lowest > highest) == values.outside;
            return keepsAll ? narrow(KeepEverything{}) : CandidateSet();
        }
        if (lowest == highest) {
            return narrow(
                EnteredRule<Width, Signed, Bounds::Single>{lowest, highest, values.outside});
        }
        // Every comparison but = and != leaves one side open.
        return lower ? narrow(EnteredRule<Width, Signed, Bounds::Lower>{lowest, highest,
                                                                        values.outside})
                     : narrow(EnteredRule<Width, Signed, Bounds::Upper>{lowest, highest,
                                                                        values.outside});
    }
    switch (criteria.comparisonType) {
        case ComparisonType::kLessThan:
            return narrow(PreviousRule<Width, Signed, Comparison::Less>{});
        case ComparisonType::kGreaterThan:
            return narrow(PreviousRule<Width, Signed, Comparison::Greater>{});
        case ComparisonType::kLessOrEqual:
            return narrow(PreviousRule<Width, Signed, Comparison::LessOrEqual>{});
        case ComparisonType::kGreaterOrEqual:
            return narrow(PreviousRule<Width, Signed, Comparison::GreaterOrEqual>{});
        case ComparisonType::kEqual:
            return narrow(PreviousRule<Width, Signed, Comparison::Equal>{});
        case ComparisonType::kNotEqual:
            return narrow(PreviousRule<Width, Signed, Comparison::NotEqual>{});
        default:
            return {};
    }
}

template <bool Signed>
CandidateSet narrowBySign(CandidateSet candidates, const PassInputs& in) {
    switch (in.criteria.dataSize) {
        case DataSize::kTwoBytes:
            return narrowBySize<2, Signed>(std::move(candidates), in);
        case DataSize::kThreeBytes:
            return narrowBySize<3, Signed>(std::move(candidates), in);
        case DataSize::kFourBytes:
            return narrowBySize<4, Signed>(std::move(candidates), in);
        default:  // DataSize::kOneByte: narrowWithin turns the unknown sizes away
            return narrowBySize<1, Signed>(std::move(candidates), in);
    }
}

// Any size other than 1 to 4 reads every value as 0: one comparison of 0 decides for all.
bool zeroIsKept(const PassCriteria& criteria) {
    if (criteria.compareTo == CompareTo::kEnteredValue) {
        const KeptValues values = keptValues(criteria.comparisonType, criteria.enteredValue);
        return (values.lowest <= 0 && 0 <= values.highest) != values.outside;
    }
    return criteria.comparisonType == ComparisonType::kLessOrEqual ||
           criteria.comparisonType == ComparisonType::kGreaterOrEqual ||
           criteria.comparisonType == ComparisonType::kEqual;
}

// The candidates up to the limit (no further than either read reaches) that pass.
CandidateSet narrowWithin(CandidateSet candidates, const PassInputs& in) {
    const PassCriteria& criteria = in.criteria;
    if (!DataSize::isKnown(criteria.dataSize)) {
        return zeroIsKept(criteria) ? narrowWith(std::move(candidates), in, KeepEverything{})
                                    : CandidateSet();
    }
    return criteria.dataType == DataType::kSigned ? narrowBySign<true>(std::move(candidates), in)
                                                  : narrowBySign<false>(std::move(candidates), in);
}

}  // namespace
}  // namespace trovelight
