// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/candidate_set.h"

#include <numeric>

#include "search/bit_positions.h"

namespace trovelight {

// A length of 0 or below leaves the default Empty set with count 0.
CandidateSet CandidateSet::allPositions(std::int32_t length) {
    CandidateSet set;
    if (length > 0) {
        set.m_form = Form::AllPositions;
        set.m_count = length;
        set.m_extent = length;
    }
    return set;
}

CandidateSet CandidateSet::fromPositions(PositionList positions) {
    CandidateSet set;
    if (!positions.empty()) {
        set.m_form = Form::Sorted;
        set.m_count = static_cast<std::int32_t>(positions.size());
        // The extent is the last position, since the list ascends.
        set.m_extent = positions.back();
        set.m_positions = std::move(positions);
    }
    return set;
}

CandidateSet CandidateSet::allPositionsBut(std::int32_t length, PositionList excluded) {
    if (excluded.empty()) {
        return allPositions(length);
    }
    CandidateSet set;
    // If every position in 1 .. length is excluded, the set stays Empty.
    if (static_cast<std::int64_t>(excluded.size()) < length) {
        set.m_form = Form::AllBut;
        set.m_count = length - static_cast<std::int32_t>(excluded.size());
        set.m_extent = length;
        set.m_excluded = std::move(excluded);
    }
    return set;
}

CandidateSet CandidateSet::fromBitmap(BitmapWords words, std::int32_t extent) {
    const std::int64_t count = std::accumulate(
        words.begin(), words.end(), std::int64_t{0},
        [](std::int64_t sum, std::uint64_t word) { return sum + std::popcount(word); });
    return fromBitmap(std::move(words), extent, count);
}

CandidateSet CandidateSet::fromBitmap(BitmapWords words, std::int32_t extent, std::int64_t count) {
    // An array wins when 32 times its entries stay under the extent. With an extent of 6400, up to
    // 199 members make a Sorted array and more than 6200 make an AllBut list of those missing.
    // Anything between stays a bitmap.
    if (arrayIsSmaller(count, extent)) {
        PositionList positions;
        appendBitPositions(words, 1, count, positions);
        return fromPositions(std::move(positions));
    }
    if (arrayIsSmaller(extent - count, extent)) {
        words.resize(wordsForPositions(extent));
        PositionList excluded;
        // The mask covers the last word's bits that stand for positions: for an extent of 100, the
        // low 36 bits.
        appendClearPositions(words, lastWordPositions(extent), 1, extent - count, excluded);
        return allPositionsBut(extent, std::move(excluded));
    }
    CandidateSet set;
    set.m_form = Form::Bitmap;
    set.m_count = static_cast<std::int32_t>(count);
    set.m_extent = extent;
    set.m_words = std::move(words);
    return set;
}

std::int32_t CandidateSet::lastPosition() const {
    switch (m_form) {
        case Form::Empty:
            return 0;
        case Form::AllPositions:
            return m_extent;
        case Form::Bitmap:
            // This scans words from the top, and the highest set bit of the first nonzero word is
            // the last member. A word 1 with only bit 5 set has 58 leading zeros, giving 64 + 64 -
            // 58 = 70.
            for (std::size_t w = m_words.size(); w-- > 0;) {
                if (m_words[w] != 0) {
                    return static_cast<std::int32_t>(w * kWordBits) + kWordBits -
                           std::countl_zero(m_words[w]);
                }
            }
            // A bitmap whose words are all zero holds no position.
            return 0;
        case Form::Sorted:
            return m_positions.back();
        case Form::AllBut: {
            // The extent, unless the positions just below it are the excluded ones.
            std::int32_t last = m_extent;
            // Exclusions are walked down while they sit directly below last. With extent 10 and
            // exclusions {3, 9, 10}, last drops from 10 to 8 and stops at 3.
            for (auto excluded = m_excluded.rbegin();
                 excluded != m_excluded.rend() && *excluded == last; ++excluded) {
                --last;
            }
            return last;
        }
    }
    // Reached for no enumerator, but it gives the function a return after the switch.
    return 0;
}

std::size_t CandidateSet::storageBytes() const {
    // Capacity counts the storage each vector holds, used or not. All three are counted, though
    // each form fills at most one.
    return m_words.capacity() * sizeof(std::uint64_t) +
           (m_positions.capacity() + m_excluded.capacity()) * sizeof(std::int32_t);
}

std::vector<std::int32_t> CandidateSet::positions() const {
    std::vector<std::int32_t> result;
    // Reserving count entries lets push_back fill the list with no reallocation.
    result.reserve(static_cast<std::size_t>(m_count));
    forEach([&](std::int32_t position) { result.push_back(position); });
    return result;
}

}  // namespace trovelight
