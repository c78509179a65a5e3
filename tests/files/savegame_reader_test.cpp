// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/savegame_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/temporary_folder.h"
#include "texts/outcome_texts.h"

namespace trovelight {
namespace {

using testing::TemporaryFolder;

// Uses EXPECT rather than ASSERT because it returns a value; if the read succeeded, std::get then
// throws bad_variant_access and the calling test errors out instead of going on with a made-up
// failure.
SavegameFailure failureOf(const std::string& path) {
    auto read = readSavegame(path);
    EXPECT_TRUE(std::holds_alternative<SavegameFailure>(read));
    return std::get<SavegameFailure>(read);
}

TEST(ReadSavegame, ReadsTheWholeFileWithoutWritingIt) {
    const TemporaryFolder folder;
    const std::vector<std::uint8_t> bytes{0x00, 0x01, 0xFE, 0xFF, 0x7F};
    const std::string path = folder.write("save.dat", bytes);
    // The write time is taken before the read and compared after it, so any write to the file,
    // even one that keeps its bytes, fails the test.
    const auto modified = std::filesystem::last_write_time(path);
    auto read = readSavegame(path);
    ASSERT_TRUE(std::holds_alternative<Snapshot>(read));
    const Snapshot& snapshot = std::get<Snapshot>(read);
    EXPECT_EQ(snapshot.length(), 5);
    EXPECT_TRUE(std::ranges::equal(snapshot.bytes(), bytes));
    // byteAt counts from 1 in these tests: position 6 lies past the end of a five-byte file and
    // must read as 0, while the large-file test reads its last byte at position `length`.
    EXPECT_EQ(snapshot.byteAt(6), 0);
    EXPECT_EQ(std::filesystem::last_write_time(path), modified);
}

TEST(ReadSavegame, TellsHowMuchOfALargeFileIsRead) {
    const TemporaryFolder folder;
    // Just over 64 MiB, large enough that the read reports progress more than once; every byte is
    // 9 so the last one can be checked.
    const std::size_t length = (std::size_t{64} << 20) + 100;
    const std::string path = folder.write("large.sav", std::vector<std::uint8_t>(length, 9));
    std::vector<std::int64_t> done;
    // The callback gets the bytes read so far and the file's length; the test needs the counts in
    // rising order, ending at the full length.
    auto read = readSavegame(path, [&](std::int64_t bytes, std::int64_t total) {
        EXPECT_EQ(total, static_cast<std::int64_t>(length));
        done.push_back(bytes);
    });
    ASSERT_TRUE(std::holds_alternative<Snapshot>(read));
    EXPECT_EQ(std::get<Snapshot>(read).byteAt(static_cast<std::int64_t>(length)), 9);
    // An empty list would mean the callback never ran, so the sort and back() checks below would
    // prove nothing.
    ASSERT_FALSE(done.empty());
    EXPECT_TRUE(std::ranges::is_sorted(done));
    EXPECT_EQ(done.back(), static_cast<std::int64_t>(length));
}

// A large savegame is read on another core from the moment it is opened: every byte must
// still be the file's, and one opened but never read must let go of it.
TEST(ReadSavegame, AFileOpenedEarlyReadsByteForByte) {
    const TemporaryFolder folder;
    // 40 MiB plus three bytes, so the length is not a round multiple.
    std::vector<std::uint8_t> bytes((std::size_t{40} << 20) + 3);
    std::uint32_t seed = 1;
    // A linear congruential step per byte fills the file with varied values; the top eight bits
    // are kept because the low bits of such a generator repeat quickly.
    for (auto& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    const std::string path = folder.write("large.sav", bytes);
    auto opened = OpenedSavegame::open(path);
    ASSERT_TRUE(std::holds_alternative<OpenedSavegame>(opened));
    // read() is called on an rvalue, so the opened savegame is moved out of the variant and used
    // up by the read.
    auto read = std::get<OpenedSavegame>(std::move(opened)).read();
    ASSERT_TRUE(std::holds_alternative<Snapshot>(read));
    EXPECT_TRUE(std::ranges::equal(std::get<Snapshot>(read).bytes(), bytes));

    // This second OpenedSavegame is a temporary dropped at the end of the statement without being
    // read.
    EXPECT_TRUE(std::holds_alternative<OpenedSavegame>(OpenedSavegame::open(path)));
}

TEST(ReadSavegame, TellsWhyAFileCannotBeRead) {
    const TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string path;
        FileError expected;
    };
    const std::string plainFile = folder.write("plain", {1});
    // Each bad path maps to its own code and text: a missing file gives 53, the folder itself 75,
    // and a path through a regular file 76.
    for (const Case& c : {Case{"missing", folder.file("missing.sav"), {53, "File not found"}},
                          Case{"folder", folder.path().string(), {75, "Path/File access error"}},
                          Case{"under a file", plainFile + "/inside", {76, "Path not found"}}}) {
        SCOPED_TRACE(c.name);
        const SavegameFailure failure = failureOf(c.path);
        EXPECT_EQ(failure.kind, SavegameFailure::Kind::FileSystem);
        EXPECT_EQ(failure.error, c.expected);
    }
    // The message puts the code and the text on two lines joined by CRLF.
    EXPECT_EQ(messages::failureMessage(failureOf(folder.file("missing.sav"))),
              "53\r\nFile not found");
}

TEST(ReadSavegame, AnUnreadableFileIsRefused) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the super-user";
    }
    const TemporaryFolder folder;
    const std::string path = folder.write("locked.sav", {1, 2});
    // With no permission bits the file exists but cannot be opened, which must give code 70 rather
    // than a missing-file error.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_EQ(failureOf(path).error, (FileError{70, "Permission denied"}));
}

TEST(ReadSavegame, RefusesAnEmptyFile) {
    const TemporaryFolder folder;
    const SavegameFailure failure = failureOf(folder.write("empty.sav", {}));
    EXPECT_EQ(failure.kind, SavegameFailure::Kind::Empty);
    EXPECT_NE(messages::failureMessage(failure).find("empty"), std::string::npos);
}

TEST(ReadSavegame, RefusesTwoGibibytesWithoutReadingThem) {
    const TemporaryFolder folder;
    const std::string path = folder.file("huge.sav");
    // resize_file needs an existing file, so an empty one is created first.
    std::ofstream(path).close();
    // 1 << 31 bytes is exactly 2 GiB; the length is set without writing data, and the refusal must
    // come from the size alone.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 31);
    const SavegameFailure failure = failureOf(path);
    EXPECT_EQ(failure.kind, SavegameFailure::Kind::TooLarge);
    EXPECT_NE(messages::failureMessage(failure).find("2 GiB"), std::string::npos);
}

}  // namespace
}  // namespace trovelight
