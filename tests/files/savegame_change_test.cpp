// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/savegame_change.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "faults/small_tmpfs.h"
#include "platform/file_lock.h"
#include "support/temporary_folder.h"
#include "texts/outcome_texts.h"

namespace trovelight {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::SmallTmpfs;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;
using Kind = SavegameChangeFailure::Kind;

// 12 December 2026, 14:03:07 on this machine's clock.
std::chrono::system_clock::time_point changeTime() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 12;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

Bytes counting(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

ChangedSavegame changed(const std::variant<ChangedSavegame, SavegameChangeFailure>& result) {
    if (const auto* failure = std::get_if<SavegameChangeFailure>(&result)) {
        ADD_FAILURE() << messages::changeFailureMessage(*failure);
        return {};
    }
    return std::get<ChangedSavegame>(result);
}

SavegameChangeFailure failed(const std::variant<ChangedSavegame, SavegameChangeFailure>& result) {
    EXPECT_TRUE(std::holds_alternative<SavegameChangeFailure>(result));
    return std::holds_alternative<SavegameChangeFailure>(result)
               ? std::get<SavegameChangeFailure>(result)
               : SavegameChangeFailure{Kind::Unreadable};
}

TEST(ChangeSavegame, OnlyTheValuesBytesChangeAndTheBackupHoldsTheOldFile) {
    struct Case {
        const char* name;
        std::int64_t position;
        Bytes value;
    };
    const Case cases[] = {
        {"first position", 1, {0xAA}},
        {"inside", 10, {0xAA, 0xBB, 0xCC, 0xDD}},
        {"eight bytes", 3, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"last valid position", 17, {0xAA, 0xBB, 0xCC, 0xDD}},
        {"last byte", 20, {0xAA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        const Bytes old = counting(20);
        const std::string path = folder.write("slot1.sav", old);

        const ChangedSavegame result = changed(changeSavegame(path, c.position, c.value));

        const auto offset = static_cast<std::size_t>(c.position - 1);
        Bytes expected = old;
        std::ranges::copy(c.value, expected.begin() + static_cast<std::ptrdiff_t>(offset));
        EXPECT_EQ(readAll(path), expected);
        EXPECT_EQ(result.oldBytes,
                  Bytes(old.begin() + static_cast<std::ptrdiff_t>(offset),
                        old.begin() + static_cast<std::ptrdiff_t>(offset + c.value.size())));
        EXPECT_EQ(readAll(result.backupPath), old);
        EXPECT_EQ(fs::path(result.backupPath).parent_path(), folder.path());
        // The savegame and its backup, and no temporary file.
        EXPECT_EQ(namesIn(folder.path()).size(), 2U);
    }
}

TEST(ChangeSavegame, AValueNotWhollyInsideTheFileIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::size_t length;
        std::int64_t position;
        std::size_t size;
    };
    const Case cases[] = {
        {"one past the last valid position", 20, 18, 4},
        {"past the end", 20, 21, 1},
        {"far past the end", 20, std::int64_t{1} << 40, 2},
        {"position 0", 20, 0, 1},
        {"negative position", 20, -3, 1},
        {"larger than the file", 3, 1, 4},
        {"empty file", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        const Bytes old = counting(c.length);
        const std::string path = folder.write("slot1.sav", old);

        const SavegameChangeFailure failure =
            failed(changeSavegame(path, c.position, Bytes(c.size)));

        EXPECT_EQ(failure.kind, Kind::OutsideFile);
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slot1.sav"});
    }
}

TEST(ChangeSavegame, AMissingSavegameIsNotCreated) {
    const TemporaryFolder folder;
    const SavegameChangeFailure failure =
        failed(changeSavegame(folder.file("slot1.sav"), 1, Bytes{1}));
    EXPECT_EQ(failure.kind, Kind::Unreadable);
    EXPECT_EQ(messages::changeFailureMessage(failure),
              "53\r\nFile not found\r\nThe savegame has not been changed.");
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

// The game may have saved since the caller last read the file: the value is written into what
// the file holds now, and the bytes it replaced are those of now.
TEST(ChangeSavegame, WritesIntoTheContentTheFileHoldsNow) {
    const TemporaryFolder folder;
    const std::string path = folder.write("slot1.sav", Bytes{1, 2, 3, 4, 5});
    folder.write("slot1.sav", Bytes{9, 8, 7, 6, 5, 4});

    const ChangedSavegame result = changed(changeSavegame(path, 2, Bytes{0xEE, 0xFF}));

    EXPECT_EQ(readAll(path), (Bytes{9, 0xEE, 0xFF, 6, 5, 4}));
    EXPECT_EQ(result.oldBytes, (Bytes{8, 7}));
    EXPECT_EQ(readAll(result.backupPath), (Bytes{9, 8, 7, 6, 5, 4}));
}

TEST(ChangeSavegame, BackupsAreNamedAfterTheTimeAndNeverReplaced) {
    const TemporaryFolder folder;
    const std::string path = folder.write("slot1.sav", Bytes{1, 2, 3});
    const std::string stem = folder.file("slot1.sav.2026-12-12T14-03-07");
    // A backup of that second already stands: it is kept as it is.
    const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    folder.write("slot1.sav.2026-12-12T14-03-07.bak", earlier);

    const ChangedSavegame first = changed(changeSavegame(path, 1, Bytes{10}, {}, changeTime()));
    const ChangedSavegame second = changed(changeSavegame(path, 2, Bytes{20}, {}, changeTime()));
    const ChangedSavegame later = changed(
        changeSavegame(path, 3, Bytes{30}, {}, changeTime() + std::chrono::milliseconds(1500)));

    EXPECT_EQ(first.backupPath, stem + "-2.bak");
    EXPECT_EQ(second.backupPath, stem + "-3.bak");
    EXPECT_EQ(later.backupPath, folder.file("slot1.sav.2026-12-12T14-03-08.bak"));
    EXPECT_EQ(readAll(stem + ".bak"), earlier);
    EXPECT_EQ(readAll(first.backupPath), (Bytes{1, 2, 3}));
    EXPECT_EQ(readAll(second.backupPath), (Bytes{10, 2, 3}));
    EXPECT_EQ(readAll(later.backupPath), (Bytes{10, 20, 3}));
    EXPECT_EQ(readAll(path), (Bytes{10, 20, 30}));
}

TEST(ChangeSavegame, TheSavegameKeepsItsPermissionsAndTheBackupIsNoMoreOpen) {
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const TemporaryFolder folder;
        const std::string path = folder.write("slot1.sav", Bytes{1, 2, 3});
        fs::permissions(path, mode);

        const ChangedSavegame result = changed(changeSavegame(path, 1, Bytes{9}));

        EXPECT_EQ(fs::status(path).permissions(), mode);
        EXPECT_EQ(fs::status(result.backupPath).permissions() & ~mode, fs::perms::none);
    }
}

// The super-user changing a user's savegame leaves the savegame and its backup to that user.
TEST(ChangeSavegame, TheSavegameAndItsBackupKeepTheSavegamesOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the super-user can give a file to another user";
    }
    const TemporaryFolder folder;
    const std::string path = folder.write("slot1.sav", Bytes{1, 2, 3});
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);

    const ChangedSavegame result = changed(changeSavegame(path, 1, Bytes{9}));

    for (const std::string& written : {path, result.backupPath}) {
        SCOPED_TRACE(written);
        struct stat status {};
        ASSERT_EQ(::stat(written.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 4321U);
        EXPECT_EQ(status.st_gid, 4322U);
    }
}

// Replacing the file needs only the folder's permission; a savegame the user may not write is
// not changed behind its permissions' back.
TEST(ChangeSavegame, ASavegameTheUserMayNotWriteIsLeftAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the super-user may write any file";
    }
    const TemporaryFolder folder;
    const std::string path = folder.write("slot1.sav", Bytes{1, 2, 3});
    fs::permissions(path, fs::perms(0444));

    const SavegameChangeFailure failure = failed(changeSavegame(path, 1, Bytes{9}));

    EXPECT_EQ(failure.kind, Kind::Write);
    EXPECT_EQ(failure.error.number, 70);
    EXPECT_EQ(readAll(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slot1.sav"});
}

// A full disk, with room for no backup, or for the backup but not the new savegame: the
// savegame and the backup of an earlier change stay byte for byte, and nothing new is left.
TEST(ChangeSavegame, AFullDiskLeavesTheSavegameAndEarlierBackupsAsTheyWere) {
    constexpr std::size_t kLength = 64 * 1024;
    struct Case {
        const char* name;
        // Free space made after the disk is filled.
        std::uintmax_t freed;
        Kind kind;
        const char* message;
    };
    const Case cases[] = {
        {"no room at all", 0, Kind::Backup,
         "The backup of the savegame could not be written: 61 Disk full\r\n"
         "The savegame has not been changed."},
        {"room for the backup only", kLength + 16 * 1024, Kind::Write,
         "The savegame could not be written: 61 Disk full\r\nThe savegame has not been changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallTmpfs disk(512 * 1024);
        if (!disk.mounted()) {
            GTEST_SKIP() << "this machine does not let the test mount a file system";
        }
        const std::string path = disk.file("slot1.sav");
        {
            const TemporaryFolder source;
            fs::copy_file(source.write("slot1.sav", counting(kLength)), path);
        }
        const ChangedSavegame earlier = changed(changeSavegame(path, 5, Bytes{0xEE}));
        const Bytes good = readAll(path);
        disk.fill();
        const fs::path filler = disk.file("filler");
        fs::resize_file(filler, fs::file_size(filler) - c.freed);
        const auto before = disk.names();

        const SavegameChangeFailure failure = failed(changeSavegame(path, 6, Bytes{0xDD}));

        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(messages::changeFailureMessage(failure), c.message);
        EXPECT_EQ(readAll(path), good);
        EXPECT_EQ(readAll(earlier.backupPath), counting(kLength));
        EXPECT_EQ(disk.names(), before);
    }
}

// The caller's last word comes once the backup is on disk, with the savegame still as it was and
// still locked against another change; a no leaves the savegame as it was and no backup. The
// same for a savegame that is written in place because it has other hard links.
TEST(ChangeSavegame, TheLastWordBeforeTheChangeSeesTheBackupAndCanDropTheChange) {
    for (const bool hardLinked : {false, true}) {
        for (const bool agreed : {true, false}) {
            SCOPED_TRACE(std::string(hardLinked ? "hard-linked, " : "") +
                         (agreed ? "agreed" : "withdrawn"));
            const TemporaryFolder folder;
            const Bytes old = counting(6);
            const std::string path = folder.write("slot1.sav", old);
            if (hardLinked) {
                fs::create_hard_link(path, folder.file("slot1-link.sav"));
            }
            const auto namesBefore = namesIn(folder.path());
            Bytes backupThen;
            Bytes savegameThen;
            bool lockedThen = false;

            const auto result =
                changeSavegame(path, 2, Bytes{0xEE}, [&](const ChangedSavegame& change) {
                    backupThen = readAll(change.backupPath);
                    savegameThen = readAll(path);
                    lockedThen = std::holds_alternative<LockBusy>(
                        lockFile(path, std::chrono::milliseconds(0)));
                    EXPECT_EQ(change.oldBytes, Bytes{1});
                    return agreed;
                });

            EXPECT_EQ(backupThen, old);
            EXPECT_EQ(savegameThen, old);
            EXPECT_TRUE(lockedThen);
            if (agreed) {
                EXPECT_EQ(readAll(path), (Bytes{0, 0xEE, 2, 3, 4, 5}));
                EXPECT_EQ(readAll(changed(result).backupPath), old);
                EXPECT_EQ(namesIn(folder.path()).size(), namesBefore.size() + 1);
            } else {
                EXPECT_EQ(failed(result).kind, Kind::Withdrawn);
                EXPECT_EQ(readAll(path), old);
                EXPECT_EQ(namesIn(folder.path()), namesBefore);
            }
        }
    }
}

// Another change of the same savegame is waited for, but not for ever: one that never lets go
// leaves this one refused, with the savegame as it was and no backup.
TEST(ChangeSavegame, ASavegameThatAnotherChangeKeepsLockedIsLeftAlone) {
    const TemporaryFolder folder;
    const std::string path = folder.write("slot1.sav", Bytes{1, 2, 3});
    const auto held = lockFile(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(std::holds_alternative<std::optional<FileLock>>(held));

    const SavegameChangeFailure failure = failed(changeSavegame(path, 1, Bytes{9}));

    EXPECT_EQ(failure.kind, Kind::Busy);
    EXPECT_EQ(messages::changeFailureMessage(failure),
              "Another copy of Trovelight is changing the savegame. Try again when it is done.\r\n"
              "The savegame has not been changed.");
    EXPECT_EQ(readAll(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slot1.sav"});
}

// A savegame with other names (hard links: a game's cloud folder, a backup tool's copy) is
// changed under every name: a new file renamed over one name would leave the others on the old
// content. The file stays the same file, and no temporary file is left.
TEST(ChangeSavegame, EveryHardLinkOfTheSavegameSeesTheChange) {
    for (const int otherNames : {1, 2}) {
        SCOPED_TRACE(otherNames);
        const TemporaryFolder folder;
        const std::string path = folder.write("slot1.sav", counting(8));
        fs::create_directory(folder.path() / "cloud");
        std::vector<std::string> names{path};
        for (int i = 0; i < otherNames; ++i) {
            names.push_back(folder.file("cloud/slot1-" + std::to_string(i) + ".sav"));
            fs::create_hard_link(path, names.back());
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        const ChangedSavegame result = changed(changeSavegame(path, 3, Bytes{0xAA, 0xBB}));

        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(readAll(name), (Bytes{0, 1, 0xAA, 0xBB, 4, 5, 6, 7}));
        }
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(readAll(result.backupPath), counting(8));
        EXPECT_EQ(namesIn(folder.path()).size(), 3U) << "the savegame, its backup, the folder";
    }
}

std::optional<std::string> attribute(const std::string& path, const char* name) {
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// The user's extended attributes (a tag, a comment, where the file came from) stay with the
// savegame when the new content takes its place.
TEST(ChangeSavegame, TheSavegameKeepsTheUsersExtendedAttributes) {
    const TemporaryFolder folder;
    const std::string path = folder.write("slot1.sav", Bytes{1, 2, 3});
    const std::vector<std::pair<const char*, std::string>> attributes{
        {"user.xdg.comment", "before the boss"}, {"user.empty", ""}};
    for (const auto& [name, value] : attributes) {
        if (::setxattr(path.c_str(), name, value.data(), value.size(), 0) != 0) {
            GTEST_SKIP() << "this file system keeps no extended attributes of users";
        }
    }

    changed(changeSavegame(path, 1, Bytes{9}));

    ASSERT_EQ(readAll(path), (Bytes{9, 2, 3}));
    for (const auto& [name, value] : attributes) {
        EXPECT_EQ(attribute(path, name), value) << name;
    }
}

// The backup's name adds the time and ".bak" to the savegame's; a savegame whose name leaves no
// room for that gets a backup named after the start of its name, cut between two characters, then
// "~" and a hash of the whole name, so that two long names that begin alike keep apart.
TEST(ChangeSavegame, ALongNameGetsAShortenedBackupNameOfItsOwn) {
    const std::string twoByteLetters = [] {
        std::string letters;
        for (int i = 0; i < 127; ++i) {
            letters += "\u00e9";
        }
        return letters;
    }();
    struct Case {
        const char* name;
        std::string savegame;
        bool shortened;
    };
    const Case cases[] = {
        {"room for the longest ending", std::string(226, 's'), false},
        {"one byte more", std::string(227, 's'), true},
        {"the longest name there is", std::string(255, 's'), true},
        {"letters of two bytes", twoByteLetters, true},
    };
    constexpr std::string_view kTime = ".2026-12-12T14-03-07";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        const std::string path = folder.write(c.savegame, Bytes{1, 2, 3});
        // Another savegame whose name differs only in its last character.
        const std::string sibling = c.savegame.substr(0, c.savegame.size() - 2) + "tt";
        const std::string siblingPath = folder.write(sibling, Bytes{4, 5, 6});

        const ChangedSavegame first = changed(changeSavegame(path, 1, Bytes{9}, {}, changeTime()));
        const ChangedSavegame second = changed(changeSavegame(path, 2, Bytes{8}, {}, changeTime()));
        const ChangedSavegame ofSibling =
            changed(changeSavegame(siblingPath, 1, Bytes{7}, {}, changeTime()));

        EXPECT_EQ(readAll(path), (Bytes{9, 8, 3}));
        EXPECT_EQ(readAll(first.backupPath), (Bytes{1, 2, 3}));
        EXPECT_EQ(readAll(second.backupPath), (Bytes{9, 2, 3}));
        EXPECT_EQ(readAll(ofSibling.backupPath), (Bytes{4, 5, 6}));
        const std::string name = fs::path(first.backupPath).filename().string();
        const std::string stem = name.substr(0, name.size() - kTime.size() - 4);
        EXPECT_EQ(fs::path(second.backupPath).filename().string(),
                  stem + std::string(kTime) + "-2.bak");
        if (!c.shortened) {
            EXPECT_EQ(name, c.savegame + std::string(kTime) + ".bak");
            continue;
        }
        ASSERT_GT(stem.size(), 9U);
        const std::string kept = stem.substr(0, stem.size() - 9);
        EXPECT_LE(stem.size() + kTime.size() + std::string_view("-1000.bak").size(), 255U);
        EXPECT_EQ(stem[kept.size()], '~');
        EXPECT_EQ(c.savegame.substr(0, kept.size()), kept);
        EXPECT_NE(static_cast<unsigned char>(c.savegame[kept.size()]) & 0xC0U, 0x80U)
            << "cut inside a character";
        EXPECT_GT(kept.size(), 200U) << "the name's start is kept";
        EXPECT_NE(fs::path(ofSibling.backupPath).filename().string().substr(0, stem.size()), stem);
    }
}

}  // namespace
}  // namespace trovelight
