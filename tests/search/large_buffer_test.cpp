// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/large_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace trovelight {
namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// A large block let go of serves the next one of about its size, and only one that fits it:
// a block too small would be written past its end, one far too large would hold memory for
// nothing. Every block handed out can be written whole.
TEST(LargeBuffer, ABlockLetGoOfServesTheNextThatFitsIt) {
    const struct {
        const char* name;
        std::size_t next;
        bool reused;
    } cases[]{
        {"SameSize", 96 * kMebibyte, true},
        {"ALittleSmaller", 80 * kMebibyte, true},
        {"Larger", 97 * kMebibyte, false},
        {"FarSmaller", 40 * kMebibyte, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* first = allocateLarge(96 * kMebibyte);
        std::memset(first, 0x5A, 96 * kMebibyte);
        freeLarge(first);
        void* next = allocateLarge(c.next);
        std::memset(next, 0xA5, c.next);
        EXPECT_EQ(next == first, c.reused);
        freeLarge(next);
        // A block that no case takes becomes the spare in place of these.
        freeLarge(allocateLarge(300 * kMebibyte));
    }
}

}  // namespace
}  // namespace trovelight
