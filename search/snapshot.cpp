// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/snapshot.h"

#include <algorithm>
#include <cstring>

#include "search/large_buffer.h"

namespace trovelight {

Snapshot::Builder::Builder(std::int32_t length)
    : Builder(std::shared_ptr<std::uint8_t[]>(static_cast<std::uint8_t*>(allocateLarge(
                                                  static_cast<std::size_t>(length) + kPadding)),
                                              freeLarge),
              length) {}

Snapshot::Builder::Builder(std::shared_ptr<std::uint8_t[]> bytes, std::int32_t length)
    : m_bytes(std::move(bytes)), m_length(static_cast<std::size_t>(length)) {
    // Only the padding is zeroed here. The first m_length bytes are for the reader to fill.
    std::memset(m_bytes.get() + m_length, 0, kPadding);
}

Snapshot::Builder Snapshot::Builder::sparse(std::int32_t length) {
    return Builder(allocateSparse(static_cast<std::size_t>(length) + kPadding), length);
}

Snapshot Snapshot::Builder::finish(std::int32_t length) && {
    // The kept length is clamped to 0 through the built length. A negative length keeps nothing,
    // and a larger one keeps everything built.
    const auto kept = std::min(static_cast<std::size_t>(std::max(length, 0)), m_length);
    // Padding is zeroed again right after the kept bytes. A builder of 100 bytes finished at 60
    // zeroes bytes 60 to 67, so reads past the new end see zeros.
    std::memset(m_bytes.get() + kept, 0, kPadding);
    return Snapshot(std::move(m_bytes), static_cast<std::int32_t>(kept));
}

Snapshot Snapshot::fromBytes(std::span<const std::uint8_t> bytes) {
    Builder builder(static_cast<std::int32_t>(bytes.size()));
    std::ranges::copy(bytes, builder.bytes().begin());
    return std::move(builder).finish(static_cast<std::int32_t>(bytes.size()));
}

Snapshot Snapshot::withBytesAt(std::int32_t position, std::span<const std::uint8_t> bytes) const {
    // A fresh buffer of the same length, so the original and every snapshot sharing it stay
    // unchanged.
    Builder builder(m_length);
    std::ranges::copy(this->bytes(), builder.bytes().begin());
    // A position outside 1 through the length changes nothing, and the copy is returned as it was.
    if (position >= 1 && position <= m_length) {
        const auto from = static_cast<std::size_t>(position - 1);
        // Bytes past the end are cut off. With length 10, position 9 and four bytes, the copy
        // starts at index 8 and writes only 2 bytes.
        const std::size_t count = std::min(bytes.size(), builder.bytes().size() - from);
        std::ranges::copy(bytes.first(count),
                          builder.bytes().begin() + static_cast<std::ptrdiff_t>(from));
    }
    return std::move(builder).finish(m_length);
}

}  // namespace trovelight
