// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Turning bitmap words into a list of positions. Everything here has internal linkage: each copy
// of the pass builds its own for its instruction set (kernel_region.h), where counting bits is
// one instruction.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "search/candidate_set.h"
#include "search/kernel_region.h"

TROVELIGHT_KERNEL_REGION_BEGIN
namespace trovelight {
namespace {

// Writes the positions of the set bits of `bits`, bit i standing for `first` + i, from `out` on
// and returns how many. The first `Always` slots are written whether the word has that many
// bits or not: that spares a hard-to-predict branch per bit, and callers leave room for them.
template <int Always>
inline int writeBitPositions(std::uint64_t bits, std::int32_t first, std::int32_t* out) {
    // The index of the lowest bit, with the top bit set so that an empty word needs no test
    // (a test the compiler would turn back into the branch this spares).
    const auto lowest = [](std::uint64_t word) {
        return std::countr_zero(word | std::uint64_t{1} << (CandidateSet::kWordBits - 1));
    };
    const int found = std::popcount(bits);
    for (int k = 0; k < Always; ++k) {
        out[k] = first + lowest(bits);
        bits &= bits - 1;
    }
    for (int k = Always; k < found; ++k) {
        out[k] = first + lowest(bits);
        bits &= bits - 1;
    }
    return found;
}

// Appends the positions of the `count` set bits of `words` to `positions`; bit i of word w
// stands for position `first` + 64 w + i.
inline void appendBitPositions(std::span<const std::uint64_t> words, std::int32_t first,
                               std::int64_t count, PositionList& positions) {
    constexpr int kAlways = 2;
    const std::size_t kept = positions.size() + static_cast<std::size_t>(count);
    positions.resize(kept + kAlways);
    std::int32_t* out = positions.data() + kept - count;
    if (count * 16 < static_cast<std::int64_t>(words.size())) {
        // Few words hold a bit: skipping the empty ones, eight at a time, is the cheaper way.
        constexpr std::size_t kGroup = 8;
        for (std::size_t group = 0; group < words.size(); group += kGroup) {
            const auto inGroup = words.subspan(group, std::min(kGroup, words.size() - group));
            std::uint64_t anyBit = 0;
            for (const std::uint64_t word : inGroup) {
                anyBit |= word;
            }
            if (anyBit == 0) {
                continue;
            }
            std::int32_t at = first + static_cast<std::int32_t>(group) * CandidateSet::kWordBits;
            for (const std::uint64_t word : inGroup) {
                if (word != 0) {
                    out += writeBitPositions<kAlways>(word, at, out);
                }
                at += CandidateSet::kWordBits;
            }
        }
    } else if (count < static_cast<std::int64_t>(words.size())) {
        // Most words empty, but too few groups of them to skip: the words that hold a bit are
        // gathered first, with no branch, and only they are taken.
        constexpr std::size_t kChunk = 256;
        std::array<std::uint16_t, kChunk> holding;
        for (std::size_t chunk = 0; chunk < words.size(); chunk += kChunk) {
            const std::size_t end = std::min(chunk + kChunk, words.size());
            std::size_t held = 0;
            for (std::size_t w = chunk; w < end; ++w) {
                holding[held] = static_cast<std::uint16_t>(w - chunk);
                held += words[w] != 0 ? 1 : 0;
            }
            for (std::size_t k = 0; k < held; ++k) {
                const std::size_t w = chunk + holding[k];
                out += writeBitPositions<kAlways>(
                    words[w], first + static_cast<std::int32_t>(w) * CandidateSet::kWordBits, out);
            }
        }
    } else {
        // Empty words and words with a bit or two mixed: taking each word the same way leaves
        // the processor no branch to mispredict.
        for (const std::uint64_t word : words) {
            out += writeBitPositions<kAlways>(word, first, out);
            first += CandidateSet::kWordBits;
        }
    }
    positions.resize(kept);
}

// The same for the `count` clear bits, where the bits of the last word past `lastWord` stand
// for no position. The words serve as scratch: they are left inverted.
inline void appendClearPositions(std::span<std::uint64_t> words, std::uint64_t lastWord,
                                 std::int32_t first, std::int64_t count, PositionList& positions) {
    for (std::uint64_t& word : words) {
        word = ~word;
    }
    words.back() &= lastWord;
    appendBitPositions(words, first, count, positions);
}

}  // namespace
}  // namespace trovelight
TROVELIGHT_KERNEL_REGION_END
