// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace trovelight {

// Part of a file mapped into memory for reading, guarded against the file being cut short
// under it. Reading a mapped page that lies past the file's new end raises SIGBUS, which would
// end the program; within a guarded mapping the signal's handler maps zero pages over the rest
// of the mapping instead, counts the fault, and the read goes on. What was read is then not to
// be trusted: a reader compares guardedMappingFaults() before and after. A SIGBUS anywhere
// else has its usual effect.
class GuardedMapping {
public:
    // Maps `size` bytes of the file from `offset`, a multiple of the page size, at an address
    // aligned as the offset is by `alignment` (huge pages need it). None if the system refuses.
    static std::optional<GuardedMapping> map(int fd, std::uint64_t offset, std::size_t size,
                                             std::size_t alignment);
    GuardedMapping(GuardedMapping&& other) noexcept;
    GuardedMapping& operator=(GuardedMapping&&) = delete;
    ~GuardedMapping();

    const std::uint8_t* data() const { return m_data; }

private:
    GuardedMapping(const std::uint8_t* data, std::size_t size, std::size_t slot);

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_slot;
};

// Gives the pages of guarded mappings within `bytes` from `from` back to the system's cache,
// in whole huge pages; memory outside every guarded mapping is left alone. A later read of
// them maps them again from the file, so a long read of a large mapping can let go of what it
// has read and hold little memory at any time.
void releaseGuardedPages(const std::uint8_t* from, std::size_t bytes);

// How many reads of a guarded mapping have found its file cut short since the program started.
std::uint64_t guardedMappingFaults();

}  // namespace trovelight
