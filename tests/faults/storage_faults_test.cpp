// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Every file the program writes (the settings hive, the command line's session, the project
// file) on a disk that is full, on one that is read-only, and where a file stands in place of
// its folder: the write reports the failure, the last good file stays byte for byte, and no
// temporary file is left behind. And where all goes well: each is written through a symbolic
// link, and a new one gets the permissions the umask allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "faults/small_tmpfs.h"
#include "files/project_file.h"
#include "platform/registry.h"
#include "search/search_pass.h"
#include "session/session_file.h"
#include "settings/registry_settings.h"
#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace trovelight {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::SmallTmpfs;
using Bytes = std::vector<std::uint8_t>;

// A search of `length` bytes, every position a candidate.
SearchState searchOf(std::int32_t length) {
    SearchState state;
    state.savegamePath = "/games/slot1.sav";
    state.savegameLength = length;
    startSearch(state, Snapshot::fromBytes(Bytes(static_cast<std::size_t>(length), 7)),
                [](WorkStep) {});
    return state;
}

// One of the program's writers: `write` stores a small or a large content at a file under
// `folder` and returns the failure it reports, as the program words it.
struct Writer {
    const char* name;
    const char* file;
    std::function<std::optional<std::string>(const fs::path& folder, bool large)> write;
    const char* diskFull;
    const char* readOnly;
};

std::optional<std::string> writeHive(const fs::path& folder, bool large) {
    Registry registry(folder / "trovelight" / "registry.reg");
    modRegistry store(registry);
    const std::string text(large ? 20000 : 10, 'v');
    const std::int32_t status =
        store.WriteRegistryValue(kSettingsRoot, kSettingsKey, "Path", "S", text);
    return status == 0 ? std::nullopt : std::optional("status " + std::to_string(status));
}

std::optional<std::string> writeSessionFile(const fs::path& folder, bool large) {
    SearchSession session;
    session.state = searchOf(large ? 50000 : 10);
    const auto failure = writeSession((folder / "search.session").string(), session);
    return failure ? std::optional(fileErrorLine(failure->error)) : std::nullopt;
}

// The free space is taken as plenty, so that the write itself meets the full disk.
std::optional<std::string> writeProject(const fs::path& folder, bool large) {
    const auto failure =
        saveProjectFile((folder / "search.tlp").string(), searchOf(large ? 20000 : 10),
                        [](const std::string&) { return std::uint64_t{1} << 40; }, [](WorkStep) {});
    return failure ? std::optional(fileErrorLine(failure->error)) : std::nullopt;
}

const Writer kWriters[] = {
    {"Hive", "trovelight/registry.reg", writeHive, "status 112", "status 5"},
    {"Session", "search.session", writeSessionFile, "61 Disk full", "70 Permission denied"},
    {"Project", "search.tlp", writeProject, "61 Disk full", "70 Permission denied"},
};

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

enum class Condition { DiskFull, ReadOnly };

class StorageFault : public ::testing::TestWithParam<std::tuple<Writer, Condition>> {
protected:
    const Writer& writer() const { return std::get<0>(GetParam()); }
    Condition condition() const { return std::get<1>(GetParam()); }

    // The names of every file under the folder, sorted, except the filler.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_disk.path())) {
            if (entry.path().filename() != "filler") {
                names.push_back(fs::relative(entry.path(), m_disk.path()).string());
            }
        }
        std::ranges::sort(names);
        return names;
    }

    SmallTmpfs m_disk{256 * 1024};
};

TEST_P(StorageFault, KeepsTheLastGoodFile) {
    if (!m_disk.mounted()) {
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    }
    ASSERT_FALSE(writer().write(m_disk.path(), false));
    const std::string path = m_disk.file(writer().file);
    const Bytes good = readAll(path);
    const auto before = files();
    if (condition() == Condition::DiskFull) {
        m_disk.fill();
    } else {
        m_disk.makeReadOnly();
    }

    const auto failure = writer().write(m_disk.path(), true);

    ASSERT_TRUE(failure);
    EXPECT_NE(
        failure->find(condition() == Condition::DiskFull ? writer().diskFull : writer().readOnly),
        std::string::npos)
        << *failure;
    EXPECT_EQ(readAll(path), good);
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, StorageFault,
    ::testing::Combine(::testing::ValuesIn(kWriters),
                       ::testing::Values(Condition::DiskFull, Condition::ReadOnly)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) +
               (std::get<1>(row.param) == Condition::DiskFull ? "OnAFullDisk" : "OnAReadOnlyDisk");
    });

class WrittenFile : public ::testing::TestWithParam<Writer> {};

// A file of ours that is a symbolic link (into a folder of dotfiles) stays a link, and the file
// it leads to gets the new content.
TEST_P(WrittenFile, GoesThroughASymbolicLink) {
    const testing::TemporaryFolder folder;
    const fs::path dotfiles = folder.path() / "dotfiles";
    fs::create_directory(dotfiles);
    ASSERT_FALSE(GetParam().write(dotfiles, false));
    const fs::path real = dotfiles / GetParam().file;
    const Bytes before = readAll(real.string());
    const fs::path link = folder.path() / "home" / GetParam().file;
    fs::create_directories(link.parent_path());
    fs::create_symlink(real, link);

    ASSERT_FALSE(GetParam().write(folder.path() / "home", true));

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_NE(readAll(real.string()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()),
              std::distance(fs::directory_iterator(link.parent_path()), fs::directory_iterator()))
        << "nothing but the file beside it in either folder";
}

// With a umask of 077 a new file is the owner's alone: a session or a project holds a copy of the
// savegame's bytes.
TEST_P(WrittenFile, IsCreatedWithThePermissionsTheUmaskAllows) {
    const testing::TemporaryFolder folder;
    const mode_t before = ::umask(077);
    const auto failure = GetParam().write(folder.path(), false);
    ::umask(before);
    ASSERT_FALSE(failure);
    EXPECT_EQ(fs::status(folder.path() / GetParam().file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

INSTANTIATE_TEST_SUITE_P(Writers, WrittenFile, ::testing::ValuesIn(kWriters),
                         [](const auto& row) { return std::string(row.param.name); });

// The space check of the project file asks the real file system: a full disk is told before
// anything is written.
TEST(ProjectOnAFullDisk, IsRefusedBeforeWriting) {
    SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    }
    disk.fill();
    const auto failure =
        saveProjectFile(disk.file("search.tlp"), searchOf(1000), freeSpaceFor, [](WorkStep) {});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, ProjectSaveFailure::Kind::NotEnoughSpace);
    EXPECT_EQ(disk.names(), std::vector<std::string>{"filler"});
}

// A command line whose session cannot be written says nothing of a result it did not keep: no
// count, no rows, no word to go and change the value. A read-only folder is told before the
// savegame is read.
TEST(CommandLineOnAFaultyDisk, SaysNothingOfAResultItDidNotKeep) {
    const testing::TemporaryFolder games;
    const std::string savegame = games.write("game.sav", Bytes(64 * 1024, 3));
    for (const Condition condition : {Condition::DiskFull, Condition::ReadOnly}) {
        for (const char* command : {"new", "search", "reset"}) {
            SCOPED_TRACE(std::string(command) +
                         (condition == Condition::DiskFull ? " on a full disk" : " read-only"));
            const SmallTmpfs disk(256 * 1024);
            if (!disk.mounted()) {
                GTEST_SKIP() << "this machine does not let the test mount a file system";
            }
            const std::string session = disk.file("search.session");
            ASSERT_EQ(testing::runProgram(TROVELIGHT_CLI, {"new", session, savegame}).exitStatus,
                      0);
            const Bytes good = readAll(session);
            condition == Condition::DiskFull ? disk.fill() : disk.makeReadOnly();
            const auto names = disk.names();
            const std::vector<std::string> arguments =
                std::string_view(command) == "new"
                    ? std::vector<std::string>{"new", disk.file("fresh.session"), savegame}
                    : std::vector<std::string>{command, session, "--op", "eq"};
            const testing::ProgramRun failed =
                testing::runProgram(TROVELIGHT_CLI, std::string_view(command) == "reset"
                                                        ? std::vector<std::string>{command, session}
                                                        : arguments);
            EXPECT_EQ(failed.exitStatus, 2);
            EXPECT_EQ(failed.output, "");
            EXPECT_NE(failed.errors.find("cannot write the session"), std::string::npos)
                << failed.errors;
            if (condition == Condition::ReadOnly) {
                EXPECT_EQ(failed.errors.find("Reading file..."), std::string::npos)
                    << failed.errors;
            }
            EXPECT_EQ(readAll(session), good);
            EXPECT_EQ(disk.names(), names);
        }
    }
}

// A file where the program expects its folder: every writer fails, nothing is replaced, and a
// settings read falls back to its default.
TEST(FileInPlaceOfFolder, RefusesEveryWrite) {
    const testing::TemporaryFolder folder;
    const Bytes blocker{'k', 'e', 'e', 'p'};
    folder.write("trovelight", blocker);
    folder.write("sub", blocker);
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        EXPECT_TRUE(writer.write(folder.path() / "sub", false));
    }
    Registry registry(folder.path() / "trovelight" / "registry.reg");
    modRegistry store(registry);
    std::int16_t dataSize = 0;
    EXPECT_NE(store.ReadRegistryValue(kSettingsRoot, kSettingsKey, "Data Size", "D", 1, dataSize),
              0);
    EXPECT_EQ(dataSize, 1);
    EXPECT_EQ(readAll(folder.file("trovelight")), blocker);
    EXPECT_EQ(readAll(folder.file("sub")), blocker);
}

}  // namespace
}  // namespace trovelight
