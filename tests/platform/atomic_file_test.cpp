// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temporary_folder.h"

namespace trovelight {
namespace {

using testing::readAll;
using testing::TemporaryFolder;

std::size_t filesIn(const TemporaryFolder& folder) {
    return static_cast<std::size_t>(std::distance(
        std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()));
}

TEST(AtomicFileWriter, ReplacesTheFileOnlyWhenCommitted) {
    const TemporaryFolder folder;
    const std::string path = folder.write("kept", {1, 2, 3});
    {
        AtomicFileWriter writer(path);
        writer.write(std::vector<std::uint8_t>{9, 9});
        EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{1, 2, 3}));
    }
    EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(filesIn(folder), 1u) << "an abandoned temporary file was left behind";

    AtomicFileWriter writer(path);
    writer.write(std::vector<std::uint8_t>{4});
    writer.write(std::vector<std::uint8_t>((1 << 20) + 5, 6));
    EXPECT_FALSE(writer.commit());
    const auto written = readAll(path);
    ASSERT_EQ(written.size(), (1u << 20) + 6);
    EXPECT_EQ(written.front(), 4);
    EXPECT_EQ(written.back(), 6);
    EXPECT_EQ(filesIn(folder), 1u);
}

TEST(AtomicFileWriter, ReportsAFolderThatDoesNotExist) {
    const TemporaryFolder folder;
    AtomicFileWriter writer(folder.file("missing/file"));
    writer.write(std::vector<std::uint8_t>{1});
    const auto error = writer.commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, 53);
}

}  // namespace
}  // namespace trovelight
