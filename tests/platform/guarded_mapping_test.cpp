// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/guarded_mapping.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "support/temporary_folder.h"

namespace trovelight {
namespace {

using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPages = 3;

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
    }
    return bytes;
}

// Another program cuts the file short under the mapping: what it still holds reads as before,
// what it lost reads as zeros, and the fault is counted instead of ending the program.
TEST(GuardedMapping, AFileCutShortReadsAsZerosAndIsCounted) {
    const TemporaryFolder folder;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const Bytes content = pattern(kPages * page);
    for (const std::size_t cut : {std::size_t{0}, page, page + page / 2}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::string path = folder.write("mapped", content);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const auto mapping = GuardedMapping::map(fd, 0, content.size(), page);
        ::close(fd);
        ASSERT_TRUE(mapping);
        const std::uint64_t faultsBefore = guardedMappingFaults();

        std::filesystem::resize_file(path, cut);
        Bytes read(mapping->data(), mapping->data() + content.size());

        for (std::size_t at = 0; at < content.size(); ++at) {
            ASSERT_EQ(read[at], at < cut ? content[at] : 0) << at;
        }
        EXPECT_GT(guardedMappingFaults(), faultsBefore);
    }
}

// Giving back the pages of a mapping loses nothing: they read as before, from the file. Memory
// that no guarded mapping holds, which the file could not give back, is never touched.
TEST(GuardedMapping, PagesGivenBackReadAsBefore) {
    const TemporaryFolder folder;
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const Bytes content = pattern(3 * kHugePage + 5);
    const std::string path = folder.write("mapped", content);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto mapping = GuardedMapping::map(fd, 0, content.size(), kHugePage);
    ::close(fd);
    ASSERT_TRUE(mapping);
    ASSERT_TRUE(std::equal(content.begin(), content.end(), mapping->data()));
    Bytes heap = pattern(3 * kHugePage);
    const Bytes heapBefore = heap;

    releaseGuardedPages(mapping->data(), content.size());
    releaseGuardedPages(heap.data(), heap.size());

    EXPECT_TRUE(std::equal(content.begin(), content.end(), mapping->data()));
    EXPECT_EQ(heap, heapBefore);
}

// A mapping of our own that stays whole is read as it is, and nothing is counted.
TEST(GuardedMapping, AWholeFileCountsNoFault) {
    const TemporaryFolder folder;
    const Bytes content = pattern(10000);
    const std::string path = folder.write("mapped", content);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const auto mapping = GuardedMapping::map(fd, 0, content.size(), std::size_t{2} << 20);
    ::close(fd);
    ASSERT_TRUE(mapping);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mapping->data()) % (std::size_t{2} << 20), 0u);
    const std::uint64_t faultsBefore = guardedMappingFaults();
    EXPECT_EQ(Bytes(mapping->data(), mapping->data() + content.size()), content);
    EXPECT_EQ(guardedMappingFaults(), faultsBefore);
}

// The guard takes only faults in its own mappings: any other SIGBUS still ends the program (or,
// under a sanitizer, is reported by the sanitizer's own handler, which then exits).
TEST(GuardedMapping, AnyOtherBusErrorKeepsItsUsualEffect) {
    const TemporaryFolder folder;
    const std::string path = folder.write("mapped", pattern(3 * 4096));
    const struct {
        const char* name;
        std::function<void()> busError;
    } cases[]{
        {"ReadOfAnUnguardedMapping",
         [&] {
             const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
             const auto* bytes = static_cast<const volatile std::uint8_t*>(
                 ::mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, fd, 0));
             std::filesystem::resize_file(path, 0);
             static_cast<void>(bytes[4096]);
         }},
        {"SentByAnotherProcess", [] { ::kill(::getpid(), SIGBUS); }},
    };
    constexpr int kCarriedOn = 42;
    for (const auto& [name, busError] : cases) {
        SCOPED_TRACE(name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            const auto guarded = GuardedMapping::map(fd, 0, 4096, 4096);
            busError();
            ::_exit(kCarriedOn);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGBUS);
        } else {
            EXPECT_NE(WEXITSTATUS(status), kCarriedOn);
        }
    }
}

}  // namespace
}  // namespace trovelight
