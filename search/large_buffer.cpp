// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/large_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace trovelight {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* allocateLarge(std::size_t bytes) {
    void* block = nullptr;
    if (bytes >= kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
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
    std::free(block);
}

}  // namespace trovelight
