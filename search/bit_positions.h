// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Turning bitmap words into a list of positions. Everything here has internal linkage: the
// pass compiles its own copy with its instruction set, where counting bits is one instruction.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "search/candidate_set.h"

namespace trovelight {
namespace {

// Appends the positions of the `count` set bits of `words` to `positions`; bit i of word w
// stands for position `first` + 64 w + i.
inline void appendBitPositions(std::span<const std::uint64_t> words, std::int32_t first,
                               std::int64_t count, PositionList& positions) {
    // A sparse bitmap holds a bit or two in a word: the first four positions of a word are
    // written whether the word has them or not, which spares a hard-to-predict branch per bit,
    // and the list has room for the surplus.
    constexpr int kWrittenAlways = 4;
    const std::size_t kept = positions.size() + static_cast<std::size_t>(count);
    positions.resize(kept + kWrittenAlways);
    std::int32_t* out = positions.data() + kept - count;
    for (const std::uint64_t word : words) {
        if (word != 0) {
            std::uint64_t bits = word;
            const int found = std::popcount(bits);
            for (int k = 0; k < kWrittenAlways; ++k) {
                out[k] = first + std::countr_zero(bits);
                bits &= bits - 1;
            }
            for (int k = kWrittenAlways; k < found; ++k) {
                out[k] = first + std::countr_zero(bits);
                bits &= bits - 1;
            }
            out += found;
        }
        first += CandidateSet::kWordBits;
    }
    positions.resize(kept);
}

}  // namespace
}  // namespace trovelight
