// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/guarded_mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace trovelight {
namespace {

// The ranges the handler looks at. It runs inside a signal, so they are plain atomics in a
// table of fixed size, set before the handler can need them.
struct GuardedRange {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
};
constexpr std::size_t kMostRanges = 32;
std::array<GuardedRange, kMostRanges> guardedRanges;
std::atomic<std::uint64_t> faultsSeen{0};
std::size_t pageSize = 4096;
struct sigaction actionBefore {};

bool replaceWithZeros(const siginfo_t& info) {
    const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
    for (const GuardedRange& range : guardedRanges) {
        const std::uintptr_t start = range.start.load(std::memory_order_acquire);
        const std::uintptr_t end = range.end.load(std::memory_order_acquire);
        if (start == 0 || address < start || address >= end) {
            continue;
        }
        const std::uintptr_t from = address / pageSize * pageSize;
        if (::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
            return false;
        }
        faultsSeen.fetch_add(1);
        return true;
    }
    return false;
}

void onBusError(int, siginfo_t* info, void*) {
    const int savedErrno = errno;
    // A positive code: the kernel raised it for a read of ours, not a process that sent it.
    if (info->si_code > 0 && replaceWithZeros(*info)) {
        errno = savedErrno;
        return;
    }
    // Not ours: the action from before the guard takes it. A fault comes back by itself when the
    // read is tried again; a signal that was sent is sent once more.
    ::sigaction(SIGBUS, &actionBefore, nullptr);
    if (info->si_code <= 0) {
        ::raise(SIGBUS);
    }
    errno = savedErrno;
}

void installHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &actionBefore);
    });
}

// A range for the handler to guard; kMostRanges if all are taken.
std::size_t guardRange(std::uintptr_t start, std::uintptr_t end) {
    for (std::size_t slot = 0; slot < kMostRanges; ++slot) {
        GuardedRange& range = guardedRanges[slot];
        if (!range.taken.exchange(true)) {
            range.end.store(end, std::memory_order_release);
            range.start.store(start, std::memory_order_release);
            return slot;
        }
    }
    return kMostRanges;
}

void releaseRange(std::size_t slot) {
    GuardedRange& range = guardedRanges[slot];
    range.start.store(0, std::memory_order_release);
    range.end.store(0, std::memory_order_release);
    range.taken.store(false);
}

}  // namespace

std::optional<GuardedMapping> GuardedMapping::map(int fd, std::uint64_t offset, std::size_t size,
                                                  std::size_t alignment) {
    installHandler();
    void* reserved = ::mmap(nullptr, size + alignment, PROT_NONE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) {
        return std::nullopt;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = (start + alignment - 1) / alignment * alignment;
    const std::uintptr_t end = aligned + (size + pageSize - 1) / pageSize * pageSize;
    void* mapping = ::mmap(reinterpret_cast<void*>(aligned), size, PROT_READ,
                           MAP_PRIVATE | MAP_FIXED, fd, static_cast<off_t>(offset));
    const std::size_t slot = mapping == MAP_FAILED ? kMostRanges : guardRange(aligned, end);
    if (slot == kMostRanges) {
        ::munmap(reserved, size + alignment);
        return std::nullopt;
    }
    // The reservation around the mapping goes back.
    if (aligned > start) {
        ::munmap(reserved, aligned - start);
    }
    if (start + size + alignment > end) {
        ::munmap(reinterpret_cast<void*>(end), start + size + alignment - end);
    }
    return GuardedMapping(static_cast<const std::uint8_t*>(mapping), size, slot);
}

GuardedMapping::GuardedMapping(const std::uint8_t* data, std::size_t size, std::size_t slot)
    : m_data(data), m_size(size), m_slot(slot) {}

GuardedMapping::GuardedMapping(GuardedMapping&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(other.m_size), m_slot(other.m_slot) {}

GuardedMapping::~GuardedMapping() {
    if (m_data != nullptr) {
        releaseRange(m_slot);
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
    }
}

void releaseGuardedPages(const std::uint8_t* from, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    for (const GuardedRange& range : guardedRanges) {
        const std::uintptr_t rangeStart = range.start.load(std::memory_order_acquire);
        const std::uintptr_t rangeEnd = range.end.load(std::memory_order_acquire);
        if (rangeStart == 0 || start >= rangeEnd || start + bytes <= rangeStart) {
            continue;
        }
        // Whole huge pages only, so that the kernel need not split a mapping of one.
        const std::uintptr_t first =
            (std::max(start, rangeStart) + kHugePage - 1) / kHugePage * kHugePage;
        const std::uintptr_t last = std::min(start + bytes, rangeEnd) / kHugePage * kHugePage;
        if (first < last) {
            // The mapping is private and never written, so nothing is lost: the file has it all.
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
        }
    }
}

std::uint64_t guardedMappingFaults() {
    return faultsSeen.load();
}

}  // namespace trovelight
