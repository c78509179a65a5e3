// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/free_space.h"

#include <gtest/gtest.h>

#include "support/temporary_folder.h"

namespace trovelight {
namespace {

TEST(FreeSpace, AsksTheFileSystemOfTheTargetFolder) {
    const testing::TemporaryFolder folder;
    EXPECT_GT(freeSpaceFor(folder.file("project.tlp")), 0u);
    EXPECT_EQ(freeSpaceFor(folder.file("missing/project.tlp")), std::nullopt);
}

}  // namespace
}  // namespace trovelight
