// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/temporary_folder.h"

// `set`: a value written into the savegame where it was found, after a backup.
namespace trovelight {
namespace {

using testing::ProgramRun;
using testing::readAll;
using testing::runProgram;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Each test has its own folder with the savegame slot1.sav and the session gold.session; changes
// are checked by reading the files' bytes back.
class SetValue : public ::testing::Test {
protected:
    static ProgramRun run(const std::vector<std::string>& arguments) {
        return runProgram(TROVELIGHT_CLI, arguments);
    }
    // Writes the savegame and runs new SESSION SAVEGAME with the options after the two operands.
    void startOn(const Bytes& bytes, std::vector<std::string> options) {
        folder.write("slot1.sav", bytes);
        options.insert(options.begin(), {"new", session, savegame});
        ASSERT_EQ(run(options).exitStatus, 0);
    }
    // The backups are the files ending in .bak in the folder; directory order is unspecified, so
    // callers use only their count or a single one.
    std::vector<fs::path> backups() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().extension() == ".bak") {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Declared before session and savegame, whose initializers use it.
    TemporaryFolder folder;
    std::string session = folder.file("gold.session");
    std::string savegame = folder.file("slot1.sav");
};

TEST_F(SetValue, WritesTheValueAfterABackupAndLeavesTheSessionAlone) {
    // Two-byte little-endian values, shown in decimal.
    startOn({1, 2, 3, 4, 5}, {"--size", "2", "--values", "dec"});
    const Bytes sessionBefore = readAll(session);
    // Position 3 counts from 1, so it covers bytes 3 and 4, read as 0x0403 = 1027; 1000 is 0x03E8,
    // written as 0xE8, 0x03.
    const ProgramRun set = run({"set", session, "00000003", "1000"});
    ASSERT_EQ(set.exitStatus, 0) << set.errors;
    const auto saved = backups();
    ASSERT_EQ(saved.size(), 1u);
    // The message names the savegame and the backup's path, which is why the single backup found
    // can be matched against it.
    EXPECT_EQ(set.output, "Changed 00000003 from 1027 to 1000 in " + savegame +
                              "; the original is kept as " + saved[0].string() + "\n");
    EXPECT_EQ(readAll(savegame), (Bytes{1, 2, 0xE8, 0x03, 5}));
    EXPECT_EQ(readAll(saved[0].string()), (Bytes{1, 2, 3, 4, 5}));
    // set changes only the savegame, never the session's bytes.
    EXPECT_EQ(readAll(session), sessionBefore);

    // A second change keeps the first backup and makes another.
    ASSERT_EQ(run({"set", session, "1", "0x0102"}).exitStatus, 0);
    EXPECT_EQ(readAll(savegame), (Bytes{2, 1, 0xE8, 0x03, 5}));
    EXPECT_EQ(backups().size(), 2u);
    EXPECT_EQ(readAll(saved[0].string()), (Bytes{1, 2, 3, 4, 5}));
}

// One kind and address form, an address and a value, and the bytes the 8-byte savegame must hold
// after the change.
struct SetCase {
    const char* name;
    std::vector<std::string> options;
    std::string address;
    std::string value;
    Bytes after;
};

class SetValueKinds : public SetValue, public ::testing::WithParamInterface<SetCase> {};

// Every case starts from eight zero bytes, so the non-zero bytes are exactly the written value.
TEST_P(SetValueKinds, WritesTheBytesOfTheKindAtTheAddress) {
    const SetCase& c = GetParam();
    startOn(Bytes(8, 0), c.options);
    const ProgramRun set = run({"set", session, c.address, c.value});
    ASSERT_EQ(set.exitStatus, 0) << set.errors;
    EXPECT_EQ(readAll(savegame), c.after);
}

// dec0 and hex addresses count from 0, so "2" and "0x7" are the third and the last byte; the
// default form counts from 1, so position 2 starts at the second byte. -2 as a signed word is
// 0xFFFE, stored low byte first; big-endian puts 0x01 first; 1.5 as a float is 0x3FC00000, filling
// positions 5 to 8.
INSTANTIATE_TEST_SUITE_P(
    EveryKindAndAddressForm, SetValueKinds,
    ::testing::Values(
        SetCase{"DecimalFrom0", {"--address", "dec0"}, "2", "255", {0, 0, 255, 0, 0, 0, 0, 0}},
        SetCase{"Hexadecimal", {"--address", "hex"}, "0x7", "0x7F", {0, 0, 0, 0, 0, 0, 0, 0x7F}},
        SetCase{
            "SignedWord", {"--size", "2", "--signed"}, "1", "-2", {0xFE, 0xFF, 0, 0, 0, 0, 0, 0}},
        SetCase{"BigEndianThreeBytes",
                {"--size", "3", "--big-endian"},
                "2",
                "0x010203",
                {0, 1, 2, 3, 0, 0, 0, 0}},
        SetCase{"Float", {"--float"}, "5", "1.5", {0, 0, 0, 0, 0, 0, 0xC0, 0x3F}},
        SetCase{"EightBytes",
                {"--size", "8"},
                "1",
                "1152921504606846977",
                {1, 0, 0, 0, 0, 0, 0, 0x10}}),
    [](const ::testing::TestParamInfo<SetCase>& kind) { return kind.param.name; });

// Two-byte values on a 4-byte savegame, with addresses counting from 1.
TEST_F(SetValue, RefusesWhatWouldNotFitAndTouchesNothing) {
    startOn({1, 2, 3, 4}, {"--size", "2"});
    struct Refusal {
        std::string address;
        std::string value;
        int exitStatus;
    };
    // 65536 and -1 lie outside an unsigned word, 1.5 and abc are not whole numbers, position 4
    // would need a fifth byte, 0 is below the first position, and the last two addresses are
    // refused as well.
    for (const Refusal& refusal : std::vector<Refusal>{{"3", "65536", 1},
                                                       {"3", "-1", 1},
                                                       {"3", "1.5", 1},
                                                       {"3", "abc", 1},
                                                       {"4", "1", 1},
                                                       {"0", "1", 1},
                                                       {"x3", "1", 1},
                                                       {"99999999999", "1", 1}}) {
        SCOPED_TRACE(refusal.address + " " + refusal.value);
        const ProgramRun refused = run({"set", session, refusal.address, refusal.value});
        EXPECT_EQ(refused.exitStatus, refusal.exitStatus);
        EXPECT_EQ(refused.output, "");
    }
    // Position 3 covers bytes 3 and 4, the end of the file, and 65535 is the largest unsigned
    // word.
    EXPECT_EQ(run({"set", session, "3", "65535"}).exitStatus, 0) << "the last valid position";
    EXPECT_EQ(readAll(savegame), (Bytes{1, 2, 0xFF, 0xFF}));

    // With the savegame gone, set fails with 2 on the missing file, makes no backup and does not
    // create the savegame.
    fs::remove(savegame);
    const std::size_t backupsBefore = backups().size();
    const ProgramRun missing = run({"set", session, "1", "1"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.errors.find("53 File not found"), std::string::npos) << missing.errors;
    EXPECT_EQ(backups().size(), backupsBefore);
    EXPECT_FALSE(fs::exists(savegame));
}

// A session that is the savegame itself (renamed over it, or the savegame a link to it) would be
// written over by the change: refused, and nothing is written.
TEST_F(SetValue, RefusesASessionThatIsItsOwnSavegame) {
    struct Case {
        const char* name;
        // Makes the session its own savegame and returns the name to give `set`.
        std::function<std::string()> make;
    };
    // Each way leaves one file reachable both as the session and as the savegame.
    const Case cases[] = {
        {"session renamed over the savegame",
         [&] {
             fs::rename(session, savegame);
             return savegame;
         }},
        {"savegame a symbolic link to the session",
         [&] {
             fs::remove(savegame);
             fs::create_symlink(session, savegame);
             return session;
         }},
        {"savegame a hard link to the session",
         [&] {
             fs::remove(savegame);
             fs::create_hard_link(session, savegame);
             return session;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left at the savegame's name, a renamed session or a link;
        // removing a symbolic link removes only the link, and with no file there it does nothing.
        fs::remove(savegame);
        startOn({1, 2, 3, 4}, {});
        // given is both the name passed to set and the file whose bytes are compared before and
        // after.
        const std::string given = c.make();
        const Bytes before = readAll(given);

        const ProgramRun set = run({"set", given, "1", "0x41"});

        // Refused with 1; the file keeps its bytes and no backup is made.
        EXPECT_EQ(set.exitStatus, 1);
        EXPECT_NE(set.errors.find("the session file must not be the savegame"), std::string::npos)
            << set.errors;
        EXPECT_EQ(readAll(given), before);
        EXPECT_TRUE(backups().empty());
    }
}

// Changes of one savegame from many sessions at once take turns, and none loses another's value:
// each is either done, its value in the file and a backup of its own beside it, or refused
// because the savegame stayed held too long, its value not written.
TEST_F(SetValue, ChangesFromManySessionsAtOnceAreAllKept) {
    // Sixteen sessions on one 16-byte savegame of zeros; change i writes value i+1 at position
    // i+1, so each change owns one byte and a lost change shows as a 0 left there.
    constexpr std::size_t kChanges = 16;
    folder.write("slot1.sav", Bytes(kChanges, 0));
    std::vector<std::string> sessions;
    for (std::size_t i = 0; i < kChanges; ++i) {
        sessions.push_back(folder.file(std::to_string(i) + ".session"));
        ASSERT_EQ(run({"new", sessions.back(), savegame}).exitStatus, 0);
    }

    std::vector<ProgramRun> changes(kChanges);
    {
        // The jthreads join when running goes out of scope at the closing brace, so every run has
        // ended before the savegame is read.
        std::vector<std::jthread> running;
        for (std::size_t i = 0; i < kChanges; ++i) {
            // i is captured by value so each thread keeps its own index, and each thread writes
            // only its own element of changes.
            running.emplace_back([&, i] {
                const std::string position = std::to_string(i + 1);
                changes[i] = run({"set", sessions[i], position, position});
            });
        }
    }

    const Bytes after = readAll(savegame);
    ASSERT_EQ(after.size(), kChanges);
    std::size_t done = 0;
    for (std::size_t i = 0; i < kChanges; ++i) {
        SCOPED_TRACE(i + 1);
        // A change reported done must have its value in its byte, position i+1 being index i.
        if (changes[i].exitStatus == 0) {
            ++done;
            EXPECT_EQ(after[i], i + 1) << "reported done, but lost";
        } else {
            // A refused change ends with 2 and an error saying the savegame is being changed, and
            // its byte must still be 0.
            EXPECT_EQ(changes[i].exitStatus, 2);
            EXPECT_NE(changes[i].errors.find("is changing the savegame"), std::string::npos)
                << changes[i].errors;
            EXPECT_EQ(after[i], 0);
        }
    }
    // One backup for each change that was done, and none for a refused one.
    EXPECT_EQ(backups().size(), done);
}

}  // namespace
}  // namespace trovelight
