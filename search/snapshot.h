// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace trovelight {

// The whole content of the savegame at one read: immutable, and shared rather than copied, so
// "the previous read becomes a copy of the current one" costs nothing.
//
// The buffer holds kPadding zero bytes after the last position. A value that runs past the end
// of the file counts the missing bytes as 0, so readers may load up to four bytes at any
// position of the file without a bounds check.
class Snapshot {
public:
    static constexpr std::size_t kPadding = 8;

    Snapshot() = default;

    // A buffer of `length` bytes for a reader to fill before it is shared.
    class Builder {
    public:
        explicit Builder(std::int32_t length);
        // A buffer of which only the pages written cost memory; the rest reads as zeros. For a
        // reader that fills a few places of a large read.
        static Builder sparse(std::int32_t length);
        std::span<std::uint8_t> bytes() { return {m_bytes.get(), m_length}; }
        // Keeps only the first `length` bytes, for a file that shrank while it was read.
        Snapshot finish(std::int32_t length) &&;

    private:
        Builder(std::shared_ptr<std::uint8_t[]> bytes, std::int32_t length);

        std::shared_ptr<std::uint8_t[]> m_bytes;
        std::size_t m_length;
    };

    static Snapshot fromBytes(std::span<const std::uint8_t> bytes);
    // Shares a buffer that someone else filled; kPadding zero bytes must follow its `length`.
    static Snapshot fromShared(std::shared_ptr<const std::uint8_t[]> bytes, std::int32_t length) {
        return Snapshot(std::move(bytes), length);
    }

    std::int32_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    // Bytes of positions 1 .. length(), followed by kPadding zeros.
    const std::uint8_t* data() const { return m_bytes.get(); }
    std::span<const std::uint8_t> bytes() const {
        return {m_bytes.get(), static_cast<std::size_t>(m_length)};
    }
    // The byte at a position counted from 1; 0 beyond the end of the file.
    std::uint8_t byteAt(std::int64_t position) const {
        return position >= 1 && position <= m_length ? m_bytes[position - 1] : 0;
    }
    bool sharesBufferWith(const Snapshot& other) const { return m_bytes == other.m_bytes; }
    // A copy with `bytes` in place from `position` on; those that would lie past the end are
    // left out, so the length stays.
    Snapshot withBytesAt(std::int32_t position, std::span<const std::uint8_t> bytes) const;

private:
    Snapshot(std::shared_ptr<const std::uint8_t[]> bytes, std::int32_t length)
        : m_bytes(std::move(bytes)), m_length(length) {}

    std::shared_ptr<const std::uint8_t[]> m_bytes;
    std::int32_t m_length = 0;
};

}  // namespace trovelight
