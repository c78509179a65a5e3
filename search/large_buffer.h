// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <utility>

namespace trovelight {

// Memory for the big buffers of a search (a read of the savegame, the bitmap of candidates).
// Large blocks are placed on huge-page boundaries and offered to the kernel as huge pages:
// touching a gigabyte then costs hundreds of page faults instead of a quarter of a million.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block) noexcept;

// A block of which only the pages written cost memory, 4 KiB at a time; the rest reads as
// zeros. For a large block that is written in a few places.
std::shared_ptr<std::uint8_t[]> allocateSparse(std::size_t bytes);

// Has the kernel back `bytes` of a large block with memory on another core, while the caller
// goes on filling it from the front: a fresh page costs the kernel time to clear (on a virtual
// machine, a great deal), and the caller would otherwise wait for every one. The contents are
// not touched, so the caller may write at the same time. Only advice: where the kernel cannot,
// pages arrive on first touch. The block must outlive this object; destroying it stops the
// work and waits for the piece in hand.
class BackgroundPageIn {
public:
    BackgroundPageIn() = default;
    BackgroundPageIn(void* block, std::size_t bytes);

private:
    std::jthread m_worker;
};

// An allocator over allocateLarge that leaves new elements uninitialised, so that sizing a
// buffer that is about to be overwritten costs nothing.
template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
    void deallocate(T* block, std::size_t) noexcept { freeLarge(block); }

    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }

    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

}  // namespace trovelight
