// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <iterator>

#include "support/temporary_folder.h"

namespace trovelight {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;

std::size_t filesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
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
    EXPECT_EQ(filesIn(folder.path()), 1u) << "an abandoned temporary file was left behind";
    {
        AtomicFileWriter writer(path);
        writer.write(std::vector<std::uint8_t>{9, 9});
        EXPECT_FALSE(writer.finish());
        EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{1, 2, 3}));
    }
    EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(filesIn(folder.path()), 1u) << "a finished but uncommitted file was left behind";

    AtomicFileWriter writer(path);
    writer.write(std::vector<std::uint8_t>{4});
    writer.write(std::vector<std::uint8_t>((1 << 20) + 5, 6));
    EXPECT_FALSE(writer.commit());
    const auto written = readAll(path);
    ASSERT_EQ(written.size(), (1u << 20) + 6);
    EXPECT_EQ(written.front(), 4);
    EXPECT_EQ(written.back(), 6);
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

// The file's folder is missing, not the file.
TEST(AtomicFileWriter, ReportsAFolderThatDoesNotExist) {
    const TemporaryFolder folder;
    AtomicFileWriter writer(folder.file("missing/file"));
    writer.write(std::vector<std::uint8_t>{1});
    const auto error = writer.commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, 76);
}

// A rename would put a file in place of a named pipe (or a device, or a socket): the write
// fails instead, through a link too, and leaves no temporary file.
TEST(AtomicFileWriter, WritesOverNothingButARegularFile) {
    const TemporaryFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipe, folder.file("link"));
    std::filesystem::create_directory(folder.file("folder"));
    for (const char* name : {"pipe", "link", "folder"}) {
        SCOPED_TRACE(name);
        AtomicFileWriter writer(folder.file(name));
        writer.write(std::vector<std::uint8_t>{1});
        EXPECT_TRUE(writer.commit());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              3);
}

std::optional<FileError> writeFile(const std::string& path, const Bytes& content) {
    AtomicFileWriter writer(path);
    writer.write(content);
    return writer.commit();
}

// The temporary file's name does not grow with the target's: every name the system takes can be
// written, and one it does not take fails without leaving anything.
TEST(AtomicFileWriter, WritesNamesOfEveryLengthTheSystemTakes) {
    const TemporaryFolder folder;
    for (const std::size_t length : {1u, 200u, 249u, 255u}) {
        SCOPED_TRACE(length);
        const std::string path = folder.file(std::string(length, 'n'));
        EXPECT_FALSE(writeFile(path, {1, 2}));
        EXPECT_EQ(readAll(path), (Bytes{1, 2}));
        fs::remove(path);
    }
    const auto tooLong = writeFile(folder.file(std::string(256, 'n')), {1});
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(fileErrorLine(*tooLong), "76 Path not found");
    EXPECT_EQ(filesIn(folder.path()), 0u);
}

// A new file gets what the umask leaves of rw-rw-rw- (a session holds a copy of the savegame,
// which a umask of 077 means to keep private); a file that is replaced keeps its own permissions.
TEST(AtomicFileWriter, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirPermissions) {
    const TemporaryFolder folder;
    const struct {
        mode_t umask;
        std::optional<fs::perms> existing;
        fs::perms expected;
    } cases[]{
        {077, std::nullopt, fs::perms::owner_read | fs::perms::owner_write},
        {022, std::nullopt, static_cast<fs::perms>(0644)},
        {002, std::nullopt, static_cast<fs::perms>(0664)},
        {077, static_cast<fs::perms>(0640), static_cast<fs::perms>(0640)},
        {000, static_cast<fs::perms>(0600), static_cast<fs::perms>(0600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.umask));
        const std::string path = folder.file("written");
        fs::remove(path);
        if (c.existing) {
            folder.write("written", {0});
            fs::permissions(path, *c.existing);
        }
        const mode_t before = ::umask(c.umask);
        const auto failure = writeFile(path, {1});
        ::umask(before);
        ASSERT_FALSE(failure);
        EXPECT_EQ(fs::status(path).permissions(), c.expected);
    }
}

// A target that is a symbolic link (a settings file kept among one's dotfiles) is written
// through: the link stays as it was, the file it leads to gets the new content, replaced
// atomically in its own folder.
TEST(AtomicFileWriter, WritesThroughSymbolicLinks) {
    const TemporaryFolder folder;
    fs::create_directory(folder.path() / "dotfiles");
    const std::string real = folder.file("dotfiles/settings");
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, where it points
        bool realExists;
    } cases[]{
        {"Absolute", {{"settings", real}}, true},
        {"Relative", {{"settings", "dotfiles/settings"}}, true},
        {"Chain", {{"settings", "middle"}, {"middle", "dotfiles/settings"}}, true},
        {"ToAFileNotYetMade", {{"settings", "dotfiles/settings"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(real);
        if (c.realExists) {
            folder.write("dotfiles/settings", {1});
        }
        for (const auto& [link, target] : c.links) {
            fs::remove(folder.path() / link);
            fs::create_symlink(target, folder.path() / link);
        }
        ASSERT_FALSE(writeFile(folder.file("settings"), {2, 3}));
        for (const auto& [link, target] : c.links) {
            ASSERT_TRUE(fs::is_symlink(folder.path() / link)) << link;
            EXPECT_EQ(fs::read_symlink(folder.path() / link), target);
        }
        EXPECT_EQ(readAll(real), (Bytes{2, 3}));
        EXPECT_EQ(filesIn(folder.path() / "dotfiles"), 1u) << "no temporary file left";
        for (const auto& [link, target] : c.links) {
            fs::remove(folder.path() / link);
        }
    }
}

TEST(AtomicFileWriter, RefusesALoopOfLinks) {
    const TemporaryFolder folder;
    fs::create_symlink("second", folder.path() / "first");
    fs::create_symlink("first", folder.path() / "second");
    const auto failure = writeFile(folder.file("first"), {1});
    ASSERT_TRUE(failure);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "first"));
    EXPECT_EQ(filesIn(folder.path()), 2u);
}

// SIGINT, SIGTERM or SIGHUP in the middle of a write: the temporary file goes, the target stays
// as it was, and the program ends by the signal as it would have.
TEST(AtomicFileWriter, AnExitSignalRemovesTheTemporaryFile) {
    const TemporaryFolder folder;
    const std::string path = folder.write("kept", {1, 2, 3});
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(signal, SIG_DFL);
            removeTemporaryFilesOnExitSignals();
            AtomicFileWriter writer(path);
            writer.write(Bytes(3 << 20, 7));
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(readAll(path), (Bytes{1, 2, 3}));
        EXPECT_EQ(filesIn(folder.path()), 1u);
    }
}

// A program started ignoring SIGHUP (nohup) keeps ignoring it.
TEST(AtomicFileWriter, AnIgnoredSignalStaysIgnored) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGHUP, SIG_IGN);
        removeTemporaryFilesOnExitSignals();
        ::raise(SIGHUP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace trovelight
