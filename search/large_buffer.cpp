// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/large_buffer.h"

#include <sys/mman.h>

#include <cstdlib>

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

void freeLarge(void* block) noexcept {
    std::free(block);
}

}  // namespace trovelight
