// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_size_limit.h"
#include "support/temporary_folder.h"
#include "texts/messages.h"

namespace trovelight {
namespace {

using testing::readAll;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;

// Reads four bytes from at onward as one unsigned value, lowest byte first; the bytes {3, 0, 0, 0}
// give 3. The caller keeps at + 3 inside the vector.
std::uint32_t littleEndianAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                      bytes[at + 3] << 24);
}

// The result save() must give whenever the reported free space is below what the project needs.
const std::optional<ProjectSaveFailure> kNotEnoughSpace{
    ProjectSaveFailure{ProjectSaveFailure::Kind::NotEnoughSpace}};

class ProjectFile : public ::testing::Test {
protected:
    // Positions are counted from 1: candidate 2 takes current byte 0x11 and previous byte 0x21,
    // and candidate 5 lies beyond the three previous bytes.
    ProjectFile() {
        state.savegamePath = "/home/player/save.01.dat";
        state.currentImage = Snapshot::fromBytes(Bytes{0x10, 0x11, 0x12, 0x13, 0x14});
        state.previousImage = Snapshot::fromBytes(Bytes{0x20, 0x21, 0x22});
        state.candidateOffsets = CandidateSet::fromPositions({2, 3, 5});
    }
    // Each save reports freeBytes (1 MiB unless given) for any path, and records the status text
    // of every work step so tests can check what the user was shown.
    std::optional<ProjectSaveFailure> save(std::uint64_t freeBytes = 1 << 20) {
        return saveProjectFile(
            path, state, [=](const std::string&) { return freeBytes; },
            [this](WorkStep step) { statusTexts.emplace_back(messages::statusText(step)); });
    }

    TemporaryFolder folder;
    std::string path = folder.file("search.tlp");
    SearchState state;
    std::vector<std::string> statusTexts;
};

TEST_F(ProjectFile, HoldsTheHeaderAndOneRecordPerCandidateInOrder) {
    ASSERT_FALSE(save());
    const Bytes written = readAll(path);
    // The header is 10 bytes of tag, 255 of path and 4 of count, so it takes 269 bytes; three
    // 6-byte records follow, 287 bytes in all.
    ASSERT_EQ(written.size(), 269u + 3 * 6);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 10),
              std::string("TLP1.0\0\0\0\0", 10));
    const std::string pathField(written.begin() + 10, written.begin() + 265);
    EXPECT_EQ(pathField.substr(0, state.savegamePath.size()), state.savegamePath);
    // The path field is padded with zero bytes after the path ends.
    EXPECT_EQ(pathField.find_first_not_of('\0', state.savegamePath.size()), std::string::npos);
    EXPECT_EQ(littleEndianAt(written, 265), 3u);

    struct Record {
        std::uint32_t position;
        std::uint8_t current;
        std::uint8_t previous;
    };
    // Position 5 lies past the end of the previous read: its byte there is stored as 0.
    const std::vector<Record> expected{{2, 0x11, 0x21}, {3, 0x12, 0x22}, {5, 0x14, 0x00}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Record i starts 6 × i bytes after the header, at 269, 275 and 281.
        const std::size_t at = 269 + 6 * i;
        EXPECT_EQ(littleEndianAt(written, at), expected[i].position);
        EXPECT_EQ(written[at + 4], expected[i].current);
        EXPECT_EQ(written[at + 5], expected[i].previous);
    }
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Saving project...", "Done!"}));
}

TEST_F(ProjectFile, ALongPathIsCutTo255Bytes) {
    // A 301-byte path fills the whole field with its first 255 bytes and no ending zero; the count
    // still lands at 265.
    state.savegamePath = "/" + std::string(300, 'p');
    ASSERT_FALSE(save());
    const Bytes written = readAll(path);
    EXPECT_EQ(std::string(written.begin() + 10, written.begin() + 265),
              state.savegamePath.substr(0, 255));
    EXPECT_EQ(littleEndianAt(written, 265), 3u);
}

TEST_F(ProjectFile, NeedsSixBytesACandidateAndTheHeader) {
    state.candidateOffsets = CandidateSet::allPositions(10);
    state.currentImage = Snapshot::fromBytes(Bytes(10, 1));
    // 269 + 6 × 10 = 329. At 328 bytes the save is refused before any file is made or any status
    // is reported.
    EXPECT_EQ(projectBytesNeeded(10), 329);
    EXPECT_EQ(save(328), kNotEnoughSpace);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(statusTexts.empty());
    EXPECT_FALSE(save(329));
    EXPECT_EQ(std::filesystem::file_size(path), 329u);
    // In 32 bits the figure would wrap and let a huge list pass the check.
    EXPECT_EQ(projectBytesNeeded(2147483647), 12884902151);
}

TEST_F(ProjectFile, TooLittleSpaceLeavesAnOldProjectAlone) {
    const std::string old = folder.write("search.tlp", {1, 2, 3});
    // A refusal for space comes before the old file is touched.
    EXPECT_EQ(save(0), kNotEnoughSpace);
    EXPECT_EQ(readAll(old), (Bytes{1, 2, 3}));
}

TEST_F(ProjectFile, AFailedWriteLeavesTheOldProjectAsItWas) {
    const Bytes old(300, 7);
    folder.write("search.tlp", old);
    state.currentImage = Snapshot::fromBytes(Bytes(5000, 1));
    state.previousImage = state.currentImage;
    state.candidateOffsets = CandidateSet::allPositions(5000);
    // The limit lives only inside this lambda, so it bounds this save alone. 5000 records need
    // 30269 bytes, far beyond 4096, so the write fails partway.
    const auto failure = [&] {
        const testing::FileSizeLimit limit(4096);
        return save();
    }();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, ProjectSaveFailure::Kind::WriteFailed);
    EXPECT_EQ(failure->error.number, 61);
    EXPECT_EQ(readAll(path), old);
    // Only the old project is in the folder afterwards, with no partly written file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ProjectFile, AnEmptyFileAtThePathIsReplaced) {
    folder.write("search.tlp", {});
    // FileExist treats an empty file as absent, so the save goes ahead and writes the full 287
    // bytes.
    EXPECT_FALSE(FileExist(path));
    ASSERT_FALSE(save());
    EXPECT_EQ(std::filesystem::file_size(path), 269u + 18);
}

TEST(FileExist, OnlyForAFileWithContent) {
    const TemporaryFolder folder;
    // Only a file holding at least one byte counts; a missing name and a folder both give false.
    EXPECT_TRUE(FileExist(folder.write("full", {1})));
    EXPECT_FALSE(FileExist(folder.write("empty", {})));
    EXPECT_FALSE(FileExist(folder.file("missing")));
    EXPECT_FALSE(FileExist(folder.path().string()));
}

TEST(RemoveBackSlash, KeepsTheNameBeforeItsFirstDot) {
    // The name is taken after the last backslash and cut at its first dot; a dot in a folder name
    // is ignored, and forward slashes do not split, so a path built with them keeps its folders.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"C:\\games\\save.01.dat", "save"},
        {"C:\\games\\save", "save"},
        {"C:\\games.old\\save", "save"},
        {"C:\\games\\.hidden", ""},
        {"C:\\games\\", ""},
        {"save.dat", "save"},
        {"save", "save"},
        {"", ""},
        {"/home/player/save.dat", "/home/player/save"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(RemoveBackSlash(path), expected) << path;
    }
}

}  // namespace
}  // namespace trovelight
