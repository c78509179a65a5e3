// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/bytes_before.h"

#include <algorithm>

namespace trovelight {

// The rows follow whichever is longest: the last read, the read before, or the value's own last
// byte. For example, take position 1000, size 4 and reads of 5000 and 4000 bytes: the longest is
// 5000, giving 313 rows. The value's row is 62, and the first row is clamp(62 - 7, 0, 313 - 16) =
// 55, so sixteen rows are shown. A value at position 20 lies in row 1 and clamps to row 0.
RowsAround rowsAround(std::int32_t position, std::int16_t valueSize, std::int32_t lastReadLength,
                      std::int32_t readBeforeLength) {
    // The value's last byte, counted from 1, worked out in 64 bits so that a position near the top
    // of int32 cannot overflow.
    const std::int64_t valueEnd = std::int64_t{position} - 1 + valueSize;
    const std::int64_t length =
        std::max({std::int64_t{lastReadLength}, std::int64_t{readBeforeLength}, valueEnd});
    const std::int64_t total = (length + kBytesAroundPerRow - 1) / kBytesAroundPerRow;
    const std::int64_t valueRow = (std::int64_t{position} - 1) / kBytesAroundPerRow;
    // The upper bound is floored at 0 because std::clamp needs its low bound at or below its high
    // one, which fails for files shorter than sixteen rows.
    const std::int64_t first = std::clamp<std::int64_t>(
        valueRow - (kRowsAround / 2 - 1), 0, std::max<std::int64_t>(0, total - kRowsAround));
    // A 100-byte file has 7 rows, so first is 0 and count is 7.
    return {first, static_cast<int>(std::min<std::int64_t>(total, kRowsAround))};
}

std::optional<std::uint8_t> ReadExcerpt::byteAt(std::int64_t position) const {
    // With first row 55 the excerpt starts at position 881, so position 1000 is index 119.
    const std::int64_t index = position - 1 - rows.first * kBytesAroundPerRow;
    // A position past the read's end gives none even where the array holds a byte for it.
    if (position < 1 || position > readLength || index < 0 ||
        index >= std::int64_t{rows.count} * kBytesAroundPerRow) {
        return std::nullopt;
    }
    return bytes[static_cast<std::size_t>(index)];
}

ReadExcerpt excerptOf(const Snapshot& read, RowsAround rows) {
    ReadExcerpt excerpt{.readLength = read.length(), .rows = rows};
    const std::int64_t start = rows.first * kBytesAroundPerRow + 1;
    // Array entries past count rows keep their zero from the initializer.
    for (int i = 0; i < rows.count * kBytesAroundPerRow; ++i) {
        excerpt.bytes[static_cast<std::size_t>(i)] = read.byteAt(start + i);
    }
    return excerpt;
}

ReadExcerpt readBeforeAround(const Snapshot& readBefore, std::int32_t position,
                             std::int16_t valueSize, std::int32_t lastReadLength) {
    // The read before's own length takes part, so the rows match those that rowsAround gives for
    // that pair of reads.
    return excerptOf(readBefore,
                     rowsAround(position, valueSize, lastReadLength, readBefore.length()));
}

void BytesBefore::keep(const CandidateSet& positions, const Snapshot& lastRead,
                       const Snapshot& readBefore, std::int16_t valueSize) {
    // Emptied first, so positions kept by an earlier pass do not outlive it.
    m_excerpts.clear();
    positions.forEach([&](std::int32_t position) {
        m_excerpts.emplace(position,
                           readBeforeAround(readBefore, position, valueSize, lastRead.length()));
    });
}

std::optional<ReadExcerpt> BytesBefore::around(std::int32_t position, std::int16_t valueSize,
                                               std::int32_t lastReadLength) const {
    const auto kept = m_excerpts.find(position);
    // The kept excerpt is returned only if its rows are still the ones a view would pick now. The
    // value size and last read length may have moved the window since the excerpt was kept.
    if (kept == m_excerpts.end() ||
        kept->second.rows !=
            rowsAround(position, valueSize, lastReadLength, kept->second.readLength)) {
        return std::nullopt;
    }
    return kept->second;
}

}  // namespace trovelight
