// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "search/candidate_set.h"
#include "search/snapshot.h"

namespace trovelight {

// The view of the bytes around a value: sixteen rows of sixteen bytes.
inline constexpr int kBytesAroundPerRow = 16;
inline constexpr int kRowsAround = 16;

struct RowsAround {
    // The first row shown, counted from 0 at the file's first byte.
    std::int64_t first = 0;
    int count = 0;

    friend bool operator==(const RowsAround&, const RowsAround&) = default;
};

// The rows shown around a value at `position` (counted from 1): the value's row eighth of
// sixteen, as near the middle as the ends of the file allow, and no row past the end of the
// longer read unless the value lies there.
RowsAround rowsAround(std::int32_t position, std::int16_t valueSize, std::int32_t lastReadLength,
                      std::int32_t readBeforeLength);

// One read's bytes in the rows shown, kept so that the read itself can be let go.
struct ReadExcerpt {
    // The length of the whole read.
    std::int32_t readLength = 0;
    RowsAround rows;
    // The bytes of the rows from their first, 0 past the end of the read.
    std::array<std::uint8_t, kBytesAroundPerRow * kRowsAround> bytes{};

    // The byte at a position counted from 1; none past the end of the read or outside the rows.
    std::optional<std::uint8_t> byteAt(std::int64_t position) const;
};

ReadExcerpt excerptOf(const Snapshot& read, RowsAround rows);

// The read before in the rows shown around a value beside a last read of `lastReadLength` bytes.
ReadExcerpt readBeforeAround(const Snapshot& readBefore, std::int32_t position,
                             std::int16_t valueSize, std::int32_t lastReadLength);

// The read before the last one, around the places a pass listed: the window holds no second
// whole read, so what the view of the bytes around a row shows of it is kept when the pass ends.
class BytesBefore {
public:
    // Keeps `readBefore` around each of `positions`, in the rows that a view beside
    // `lastRead` shows.
    void keep(const CandidateSet& positions, const Snapshot& lastRead, const Snapshot& readBefore,
              std::int16_t valueSize);
    void clear() { m_excerpts.clear(); }
    bool empty() const { return m_excerpts.empty(); }

    // The read before around `position`, when it is kept for the rows that a view beside a last
    // read of `lastReadLength` bytes shows; the value size may have changed since.
    std::optional<ReadExcerpt> around(std::int32_t position, std::int16_t valueSize,
                                      std::int32_t lastReadLength) const;

private:
    std::map<std::int32_t, ReadExcerpt> m_excerpts;
};

}  // namespace trovelight
