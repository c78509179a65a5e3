// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/large_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace trovelight {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The last large block let go of, kept for the next one of about its size. The window reads the
// savegame again at every Search; memory the program already holds costs nothing to fill, where
// fresh memory costs a fault and the clearing of every page (on a virtual machine, a fault of
// the host's too). The system may take its pages back whenever it needs them; until it does
// they stay the program's.
struct SpareBlock {
    void* block = nullptr;
    std::size_t bytes = 0;
};
constexpr std::size_t kWorthKeeping = std::size_t{64} << 20;
std::mutex spareLock;
SpareBlock spare;

// The spare, when it fits `bytes` without wasting more than they need.
void* takeSpare(std::size_t bytes) {
    const std::scoped_lock held(spareLock);
    if (spare.block == nullptr || spare.bytes < bytes || spare.bytes / 2 > bytes) {
        return nullptr;
    }
    return std::exchange(spare, SpareBlock()).block;
}

}  // namespace

void* allocateLarge(std::size_t bytes) {
    void* block = nullptr;
    if (bytes >= kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (rounded >= kWorthKeeping) {
            if (void* kept = takeSpare(rounded)) {
                return kept;
            }
        }
        block = std::aligned_alloc(kHugePage, rounded);
        if (block != nullptr) {
            // Only advice: without huge pages the memory works the same, just slower to touch.
            ::madvise(block, rounded, MADV_HUGEPAGE);
        }
    } else {
        block = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

BackgroundPageIn::BackgroundPageIn(void* block, std::size_t bytes) {
    // A thread costs more than a few huge pages do on first touch.
    constexpr std::uintptr_t kWorthAThread = std::uintptr_t{8} << 20;
    // madvise takes whole pages: the part of the block that covers them.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    if (end < start + kWorthAThread) {
        return;
    }
    m_worker = std::jthread([start, end](const std::stop_token& stop) {
        // From the far end backwards, a piece at a time: the caller fills the block from the
        // front, so the two meet in the middle instead of waiting on the same pages, and the
        // work stops once the caller is done.
        constexpr std::uintptr_t kPiece = std::uintptr_t{32} << 20;
        for (std::uintptr_t at = end; at > start && !stop.stop_requested();) {
            const std::uintptr_t from = at - std::min(kPiece, at - start);
            ::madvise(reinterpret_cast<void*>(from), at - from, MADV_POPULATE_WRITE);
            at = from;
        }
    });
}

std::shared_ptr<std::uint8_t[]> allocateSparse(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // A huge page would bring 2 MiB of memory for every byte written in it.
    ::madvise(block, bytes, MADV_NOHUGEPAGE);
    return {static_cast<std::uint8_t*>(block),
            [bytes](std::uint8_t* unmapped) { ::munmap(unmapped, bytes); }};
}

void freeLarge(void* block) noexcept {
    const std::size_t bytes = block == nullptr ? 0 : ::malloc_usable_size(block);
    if (bytes < kWorthKeeping || reinterpret_cast<std::uintptr_t>(block) % kHugePage != 0) {
        std::free(block);
        return;
    }
    // Lazily freed: the system takes the pages when it needs memory, not before.
    ::madvise(block, bytes / kHugePage * kHugePage, MADV_FREE);
    void* before = nullptr;
    {
        const std::scoped_lock held(spareLock);
        before = std::exchange(spare, SpareBlock{block, bytes}).block;
    }
    std::free(before);
}

}  // namespace trovelight
