// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/temporary_folder.h"

namespace trovelight {
namespace {

using std::chrono::milliseconds;
using testing::TemporaryFolder;

// Long enough for any machine: a waiter that should get the lock never runs out of patience.
constexpr milliseconds kAmplePatience(60'000);

FileLock locked(const std::string& path) {
    auto lock = lockFile(path, milliseconds(0));
    EXPECT_TRUE(std::holds_alternative<std::optional<FileLock>>(lock));
    auto& held = std::get<std::optional<FileLock>>(lock);
    EXPECT_TRUE(held.has_value());
    return std::move(*held);
}

bool isBusy(const std::string& path) {
    return std::holds_alternative<LockBusy>(lockFile(path, milliseconds(0)));
}

TEST(FileLock, KeepsOutASecondHolderUntilTheFirstLetsGo) {
    const TemporaryFolder folder;
    const std::string path = folder.write("session", {1});
    {
        const FileLock first = locked(path);
        // Each open of the file is a holder of its own, in this process as in any other.
        EXPECT_TRUE(std::holds_alternative<LockBusy>(lockFile(path, milliseconds(30))));
    }
    EXPECT_FALSE(isBusy(path));
}

TEST(FileLock, AWaiterGetsTheLockOnceItIsLetGo) {
    const TemporaryFolder folder;
    const std::string path = folder.write("session", {1});
    auto first = std::make_optional(locked(path));
    std::thread letGo([&] {
        std::this_thread::sleep_for(milliseconds(50));
        first.reset();
    });
    const auto waited = lockFile(path, kAmplePatience);
    letGo.join();
    ASSERT_TRUE(std::holds_alternative<std::optional<FileLock>>(waited));
    EXPECT_TRUE(std::get<std::optional<FileLock>>(waited).has_value());
    EXPECT_TRUE(isBusy(path));
}

// The holder saves by renaming a new file over the old one, then lets go: the waiter, which
// opened the old file, must end up holding the new one that the name now gives.
TEST(FileLock, FollowsTheNameToTheFileRenamedOverIt) {
    const TemporaryFolder folder;
    const std::string path = folder.write("session", {1});
    const std::string replacement = folder.write("session.new", {2});
    auto first = std::make_optional(locked(path));
    std::thread saveAndLetGo([&] {
        // Time for the waiter to open the old file first.
        std::this_thread::sleep_for(milliseconds(100));
        std::filesystem::rename(replacement, path);
        first.reset();
    });
    const auto waited = lockFile(path, kAmplePatience);
    saveAndLetGo.join();
    ASSERT_TRUE(std::holds_alternative<std::optional<FileLock>>(waited));
    ASSERT_TRUE(std::get<std::optional<FileLock>>(waited).has_value());
    EXPECT_TRUE(isBusy(path)) << "the lock was left on the replaced file";
}

TEST(FileLock, ANameWithoutAFileHasNothingToLock) {
    const TemporaryFolder folder;
    for (const std::string& path : {folder.file("none"), folder.file("no-folder/none")}) {
        const auto lock = lockFile(path, milliseconds(0));
        ASSERT_TRUE(std::holds_alternative<std::optional<FileLock>>(lock)) << path;
        EXPECT_FALSE(std::get<std::optional<FileLock>>(lock).has_value()) << path;
    }
    const std::string file = folder.write("file", {1});
    const auto underAFile = lockFile(file + "/none", milliseconds(0));
    ASSERT_TRUE(std::holds_alternative<FileError>(underAFile));
    EXPECT_EQ(std::get<FileError>(underAFile).number, 76);
}

}  // namespace
}  // namespace trovelight
