// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/large_buffer.h"

namespace trovelight {

// One bit per position: bit i of word w stands for position 64 * w + i + 1.
using BitmapWords = std::vector<std::uint64_t, LargeAllocator<std::uint64_t>>;
// Positions in ascending order.
using PositionList = std::vector<std::int32_t, LargeAllocator<std::int32_t>>;

// The positions (counted from 1) still in the running, ascending, held in the cheapest form
// that fits: a fresh search over N positions stores nothing, a set that lacks few of them the
// sorted array of those it lacks, a dense set a bitmap of one bit per position, a sparse one a
// sorted array.
class CandidateSet {
public:
    enum class Form { Empty, AllPositions, Bitmap, Sorted, AllBut };
    static constexpr int kWordBits = 64;

    CandidateSet() = default;

    // Every position 1 .. `length`; empty when `length` is 0.
    static CandidateSet allPositions(std::int32_t length);
    // `positions` must be strictly ascending and at least 1.
    static CandidateSet fromPositions(PositionList positions);
    // Every position 1 .. `length` but the `excluded` ones, strictly ascending within that range.
    static CandidateSet allPositionsBut(std::int32_t length, PositionList excluded);
    // Bits at or beyond `extent` must be clear. The set keeps the bitmap, or turns it into an
    // array of the positions it holds or of those it lacks, whichever is smallest. `count` saves
    // counting the bits when the caller knows it.
    static CandidateSet fromBitmap(BitmapWords words, std::int32_t extent);
    static CandidateSet fromBitmap(BitmapWords words, std::int32_t extent, std::int64_t count);

    Form form() const { return m_form; }
    std::int32_t count() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Positions 1 .. extent() may be candidates (the bitmap's or the range's length).
    std::int32_t extent() const { return m_extent; }
    const BitmapWords& words() const { return m_words; }
    const PositionList& sortedPositions() const { return m_positions; }
    const PositionList& excludedPositions() const { return m_excluded; }
    std::int32_t lastPosition() const;
    std::size_t storageBytes() const;

    // Hand the storage over to a pass that narrows it in place.
    BitmapWords takeWords() && { return std::move(m_words); }
    PositionList takePositions() && { return std::move(m_positions); }

    template <typename Visit>
    void forEach(Visit visit) const {
        switch (m_form) {
            case Form::Empty:
                return;
            case Form::AllPositions:
                for (std::int32_t position = 1; position <= m_extent; ++position) {
                    visit(position);
                }
                return;
            case Form::Bitmap:
                for (std::size_t w = 0; w < m_words.size(); ++w) {
                    for (std::uint64_t bits = m_words[w]; bits != 0; bits &= bits - 1) {
                        visit(static_cast<std::int32_t>(w * kWordBits) + std::countr_zero(bits) +
                              1);
                    }
                }
                return;
            case Form::Sorted:
                for (const std::int32_t position : m_positions) {
                    visit(position);
                }
                return;
            case Form::AllBut: {
                std::int32_t position = 1;
                for (const std::int32_t excluded : m_excluded) {
                    for (; position < excluded; ++position) {
                        visit(position);
                    }
                    position = excluded + 1;
                }
                for (; position <= m_extent; ++position) {
                    visit(position);
                }
                return;
            }
        }
    }

    std::vector<std::int32_t> positions() const;

    friend bool operator==(const CandidateSet& a, const CandidateSet& b) {
        return a.positions() == b.positions();
    }

    // An array costs 4 bytes a candidate, a bitmap 1 bit a position: the set keeps the smaller.
    static bool arrayIsSmaller(std::int64_t count, std::int64_t extent) {
        return count * 32 < extent;
    }

private:
    Form m_form = Form::Empty;
    std::int32_t m_count = 0;
    std::int32_t m_extent = 0;
    BitmapWords m_words;
    PositionList m_positions;
    PositionList m_excluded;
};

inline std::size_t wordsForPositions(std::int32_t length) {
    return (static_cast<std::size_t>(length) + CandidateSet::kWordBits - 1) /
           CandidateSet::kWordBits;
}

// The bits of the last word of a bitmap of `length` positions that stand for positions.
inline std::uint64_t lastWordPositions(std::int32_t length) {
    const int used = length % CandidateSet::kWordBits;
    return used == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
}

}  // namespace trovelight
