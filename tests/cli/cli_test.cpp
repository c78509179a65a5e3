// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace trovelight {
namespace {

using testing::ProgramRun;
using testing::readAll;
using testing::runProgram;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;

// Closing text printed after a read that leaves more than one candidate, so the expected output of
// `new` and of most searches ends with it.
constexpr const char* kReadComplete =
    "Read complete. Now, modify the value in the game,\nsave, and search again!\n";

// Each test gets its own temporary folder holding the session and the savegame, and runs the real
// command-line program as a separate process.
class CommandLine : public ::testing::Test {
protected:
    // Runs the program at the path given by the TROVELIGHT_CLI build macro and collects its exit
    // status, standard output and standard error.
    ProgramRun run(std::vector<std::string> arguments) {
        return runProgram(TROVELIGHT_CLI, arguments);
    }
    // A search session on a savegame holding `bytes`.
    void startOn(const Bytes& bytes) {
        // The savegame must exist before `new` runs, because `new` reads it to take the first
        // candidates.
        saveGame(bytes);
        const ProgramRun started = run({"new", session, savegame});
        ASSERT_EQ(started.exitStatus, 0) << started.errors;
    }
    void saveGame(const Bytes& bytes) { folder.write("game.sav", bytes); }

    // Declared before `session` and `savegame` because members are built in declaration order, and
    // both of those paths call `folder.file` while they are being built.
    TemporaryFolder folder;
    std::string session = folder.file("search.session");
    std::string savegame = folder.file("game.sav");
};

// With 1024 zero bytes every position is a candidate, so the count is 1024. Progress messages go
// to standard error and the result to standard output.
TEST_F(CommandLine, NewReadsEveryPositionAndAsksForAChange) {
    saveGame(Bytes(1024, 0));
    const ProgramRun started = run({"new", session, savegame});
    EXPECT_EQ(started.exitStatus, 0);
    EXPECT_EQ(started.output, std::string("1024 found(s)\n") + kReadComplete);
    EXPECT_EQ(started.errors, "Reading file...\nStoring offsets...\nDone!\n");
    EXPECT_TRUE(std::filesystem::exists(session));
}

// Without `--value`, `gt` compares with the previous read, so only positions 2 and 4 (20→21,
// 40→41) stay. The default shows addresses counted from 1 and values in hex, so the lines read
// 15/14 and 29/28.
TEST_F(CommandLine, ASearchCycleNarrowsToTheAddress) {
    startOn({10, 20, 30, 40});
    saveGame({10, 21, 30, 41});
    const ProgramRun rose = run({"search", session, "--op", "gt"});
    EXPECT_EQ(rose.exitStatus, 0) << rose.errors;
    EXPECT_EQ(rose.output, std::string("2 found(s)\n"
                                       "00000002\t15\t14\n"
                                       "00000004\t29\t28\n") +
                               kReadComplete);

    // With `--address hex` the second byte shows as 00000001, because hex addresses count from 0.
    // With `--values dec` its value and previous value show as 22 and 21. Once a single candidate
    // is left, the closing text changes.
    saveGame({10, 22, 30, 41});
    const ProgramRun one = run(
        {"search", session, "--value", "22", "--op", "eq", "--values", "dec", "--address", "hex"});
    EXPECT_EQ(one.exitStatus, 0) << one.errors;
    EXPECT_EQ(one.output,
              "1 found(s)\n00000001\t22\t21\n"
              "The address that you has been searching maybe it's in the list!\n");
}

// Nothing changed between the reads, so `ne` keeps no position. The program then takes all three
// positions again and prints a second count.
TEST_F(CommandLine, KeepingNothingStartsTheSearchAgain) {
    startOn({1, 2, 3});
    const ProgramRun none = run({"search", session, "--op", "ne"});
    EXPECT_EQ(none.exitStatus, 0) << none.errors;
    EXPECT_EQ(none.output, std::string("0 found(s)\n"
                                       "None address has been found!\n"
                                       "The program will Restart your search!\n"
                                       "3 found(s)\n") +
                               kReadComplete);
    // The restart unlocked the size.
    EXPECT_EQ(run({"search", session, "--size", "2", "--op", "eq"}).exitStatus, 0);
}

// A search with `--size 2` on 100 zero bytes locks that size for the later passes.
TEST_F(CommandLine, APassLocksSizeAndTypeUntilReset) {
    startOn(Bytes(100, 0));
    ASSERT_EQ(run({"search", session, "--size", "2", "--op", "eq"}).exitStatus, 0);
    const Bytes before = readAll(session);
    // Each change, a different size or a signed type, must be refused with exit status 1, no
    // output, a message about the lock, and a session file that is byte-for-byte unchanged.
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"--size", "1"}, std::vector<std::string>{"--signed"}}) {
        std::vector<std::string> arguments{"search", session};
        arguments.insert(arguments.end(), change.begin(), change.end());
        const ProgramRun refused = run(arguments);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.output, "");
        EXPECT_NE(refused.errors.find("locked"), std::string::npos);
        EXPECT_EQ(readAll(session), before);
    }
    // Repeating the locked size with `--unsigned` is accepted, which shows that the type locked by
    // the first pass is unsigned.
    EXPECT_EQ(run({"search", session, "--size", "2", "--unsigned"}).exitStatus, 0);

    // `reset` unlocks the options and takes every position of the savegame again, so another size
    // and type are accepted afterwards.
    const ProgramRun reset = run({"reset", session});
    EXPECT_EQ(reset.exitStatus, 0);
    EXPECT_EQ(reset.output, "100 found(s)\n");
    EXPECT_EQ(run({"search", session, "--size", "4", "--signed"}).exitStatus, 0);
}

// The savegame shrinks from four bytes to two. The warning comes before the count, and only
// positions 1 and 2 are kept. With no `--op` or `--value`, both unchanged bytes stay.
TEST_F(CommandLine, WarnsWhenTheSavegameChangedSize) {
    startOn({5, 5, 5, 5});
    saveGame({5, 5});
    const ProgramRun shrunk = run({"search", session});
    EXPECT_EQ(shrunk.exitStatus, 0);
    EXPECT_EQ(shrunk.output, std::string("The size of savegame file has changed.\n"
                                         "This can make a imprecise scan.\n"
                                         "2 found(s)\n"
                                         "00000001\t05\t05\n"
                                         "00000002\t05\t05\n") +
                                 kReadComplete);
}

// Undo brings back the candidates of the savegame as it was before the pass, some of which lie
// past the end of a read that shrank: the session keeps them, and every command opens it.
TEST_F(CommandLine, UndoAfterTheSavegameChangedSizeKeepsASessionThatOpens) {
    struct Case {
        std::size_t size;
        std::int64_t change;
        const char* op;
    };
    std::vector<Case> cases;
    // There are 3 sizes × 3 changes × 4 operators, so 36 cases. The sizes range from a few bytes
    // to tens of thousands.
    for (const std::size_t size : {8u, 1500u, 70000u}) {
        const auto half = static_cast<std::int64_t>(size / 2);
        for (const std::int64_t change : {std::int64_t{-1}, -half, std::int64_t{1}}) {
            for (const char* op : {"eq", "ne", "lt", "ge"}) {
                cases.push_back({size, change, op});
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, changed by " + std::to_string(c.change) +
                     ", --op " + c.op);
        Bytes bytes(c.size);
        // A linear congruential step with a fixed seed gives pseudo-random bytes that are the same
        // on every run. The uint32 arithmetic wraps modulo 2^32, and the byte is taken from bits
        // 16 and up.
        std::uint32_t noise = 12345;
        for (auto& byte : bytes) {
            noise = noise * 1103515245 + 12345;
            byte = static_cast<std::uint8_t>(noise >> 16);
        }
        startOn(bytes);
        // A shrink truncates the data and a growth pads it with 7s. For example, size 8 with
        // change −4 leaves 4 bytes.
        bytes.resize(static_cast<std::size_t>(static_cast<std::int64_t>(c.size) + c.change), 7);
        saveGame(bytes);
        // `--previous` compares against the last read, so the pass runs over a savegame whose
        // length differs from the one the session recorded.
        ASSERT_EQ(run({"search", session, "--op", c.op, "--previous"}).exitStatus, 0);
        const ProgramRun undone = run({"undo", session});
        ASSERT_EQ(undone.exitStatus, 0) << undone.errors;
        // Undo must restore every original candidate. The first line therefore carries the full
        // size, for example "70000 found(s)", including positions past the end of a shrunk read.
        EXPECT_EQ(undone.output.substr(0, undone.output.find('\n')),
                  std::to_string(c.size) + " found(s)");
        const ProgramRun listed = run({"list", session});
        EXPECT_EQ(listed.exitStatus, 0) << listed.errors;
        // `list` reopens the session and must print exactly what `undo` printed, and a later
        // search on it must succeed too.
        EXPECT_EQ(listed.output, undone.output);
        const ProgramRun searched = run({"search", session, "--op", "eq"});
        EXPECT_EQ(searched.exitStatus, 0) << searched.errors;
    }
}

// The value 300 does not fit an unsigned byte, so it is clamped to 255 with a notice on standard
// error. Only the 0xFF at position 1 matches. The 23 characters compared are the 11 of the count
// line plus "00000001\t" and "FF\t".
TEST_F(CommandLine, AnEnteredValueIsCheckedAndAnEmptyOneDoesNothing) {
    startOn({255, 0});
    const ProgramRun clamped = run({"search", session, "--value", "300"});
    EXPECT_EQ(clamped.exitStatus, 0);
    EXPECT_NE(clamped.errors.find("corrected to 255"), std::string::npos);
    EXPECT_EQ(clamped.output.substr(0, 23), "1 found(s)\n00000001\tFF\t");

    ASSERT_EQ(run({"reset", session}).exitStatus, 0);
    const Bytes before = readAll(session);
    // An empty value performs no search and prints nothing, yet the chosen options are still
    // written to the session.
    const ProgramRun empty = run({"search", session, "--value", ""});
    EXPECT_EQ(empty.exitStatus, 0);
    EXPECT_EQ(empty.output, "");
    EXPECT_NE(readAll(session), before) << "the chosen options are kept";
    // A later search without `--value` also prints nothing, which shows that the empty value was
    // remembered.
    const ProgramRun stillEmpty = run({"search", session});
    EXPECT_EQ(stillEmpty.output, "");
}

TEST_F(CommandLine, ASearchWithoutValueNamesTheRememberedOne) {
    constexpr const char* kNote =
        "note: comparing with the entered value 20; --previous compares with the last read";
    startOn({10, 20, 30});
    const ProgramRun typed = run({"search", session, "--value", "20"});
    EXPECT_EQ(typed.errors.find("note:"), std::string::npos) << typed.errors;
    // A search with no value but with `--op` reuses the remembered 20, and says so on standard
    // error.
    const ProgramRun remembered = run({"search", session, "--op", "ge"});
    EXPECT_NE(remembered.errors.find(kNote), std::string::npos) << remembered.errors;
    // None of these searches print the note. The bare search runs last, after `--previous` has
    // been chosen.
    for (const std::vector<std::string>& previous :
         {std::vector<std::string>{"--increased-by", "0"}, std::vector<std::string>{"--previous"},
          std::vector<std::string>{}}) {
        std::vector<std::string> arguments{"search", session};
        arguments.insert(arguments.end(), previous.begin(), previous.end());
        const ProgramRun compared = run(arguments);
        EXPECT_EQ(compared.exitStatus, 0) << compared.errors;
        EXPECT_EQ(compared.errors.find("note:"), std::string::npos) << compared.errors;
    }
}

TEST_F(CommandLine, WrongArgumentsAreAUsageError) {
    startOn({1});
    const Bytes before = readAll(session);
    // Each list is malformed in one way: an unknown command, a missing or extra path, a size or
    // operator or format that is not accepted, conflicting flags, an unknown flag, or a value
    // attached to a flag.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"find"},
        {"new", session},
        {"reset"},
        {"reset", session, "extra"},
        {"search"},
        {"search", session, "--size", "5"},
        {"search", session, "--size", "two"},
        {"search", session, "--size"},
        {"search", session, "--op", "gte"},
        {"search", session, "--address", "oct"},
        {"search", session, "--values", "bin"},
        {"search", session, "--signed", "--unsigned"},
        {"search", session, "--value", "5", "--previous"},
        {"search", session, "--frobnicate"},
        {"search", session, "--signed=yes"},
    };
    for (const auto& arguments : cases) {
        const ProgramRun refused = run(arguments);
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // A usage error exits with 1, writes nothing to standard output and exactly one line to
        // standard error. The session checked after the loop must be unchanged.
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.output, "");
        EXPECT_EQ(std::count(refused.errors.begin(), refused.errors.end(), '\n'), 1);
    }
    EXPECT_EQ(readAll(session), before);
}

TEST_F(CommandLine, NeverWritesOverTheSavegame) {
    startOn({1, 2, 3});
    const std::string link = folder.file("link.sav");
    // The symbolic link lets the test check that the savegame is recognised even when it is
    // reached through another path.
    std::filesystem::create_symlink(savegame, link);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"new", savegame, savegame},
          std::vector<std::string>{"new", link, savegame},
          std::vector<std::string>{"export", session, link}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramRun refused = run(arguments);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_NE(refused.errors.find("must not be the savegame"), std::string::npos);
        // Every refusal must leave the savegame's three bytes as they were.
        EXPECT_EQ(readAll(savegame), (Bytes{1, 2, 3}));
    }
}

TEST_F(CommandLine, HelpShowsTheCommands) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.output.find("trovelight-cli search SESSION"), std::string::npos);
}

// File failures exit with 2, apart from usage errors, which exit with 1. The session must stay
// byte-for-byte unchanged.
TEST_F(CommandLine, FileFailuresLeaveTheSessionAsItWas) {
    startOn({1, 2, 3});
    const Bytes before = readAll(session);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string expectedError;
    };
    const std::string emptyGame = folder.write("empty.sav", {});
    const std::string notSession = folder.write("other.txt", {'h', 'i'});
    const std::vector<Case> cases{
        {"missing savegame", {"new", session, folder.file("nothing.sav")}, "53 File not found"},
        {"empty savegame", {"new", session, emptyGame}, "empty"},
        {"missing session", {"search", folder.file("none.session")}, "53 File not found"},
        {"foreign session", {"reset", notSession}, "not a Trovelight session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun failed = run(c.arguments);
        EXPECT_EQ(failed.exitStatus, 2);
        EXPECT_EQ(failed.output, "");
        EXPECT_NE(failed.errors.find(c.expectedError), std::string::npos) << failed.errors;
        EXPECT_EQ(readAll(session), before);
    }

    // With the savegame gone, both `search` and `reset` need to read it again, so both fail with
    // the file-not-found message.
    std::filesystem::remove(savegame);
    for (const char* command : {"search", "reset"}) {
        SCOPED_TRACE(command);
        const ProgramRun failed = run({command, session});
        EXPECT_EQ(failed.exitStatus, 2);
        EXPECT_NE(failed.errors.find("53 File not found"), std::string::npos);
        EXPECT_EQ(readAll(session), before);
    }
}

TEST_F(CommandLine, ASessionWorksFromAnotherFolder) {
    startOn({7, 7});
    const auto here = std::filesystem::current_path();
    // Moving to the root folder shows that a session opened from elsewhere still finds its
    // savegame.
    std::filesystem::current_path("/");
    const ProgramRun elsewhere = run({"search", session});
    // The working folder is restored before the check so that later tests in the same process run
    // from the original folder.
    std::filesystem::current_path(here);
    EXPECT_EQ(elsewhere.exitStatus, 0) << elsewhere.errors;
}

TEST_F(CommandLine, ExportWritesTheCandidatesToAProjectFile) {
    startOn({1, 2, 3, 4});
    // Positions 2 and 4 changed (2→9, 4→8), so `ne` keeps exactly these two candidates.
    saveGame({1, 9, 3, 8});
    ASSERT_EQ(run({"search", session, "--op", "ne"}).exitStatus, 0);
    const std::string project = folder.file("gold.tlp");
    const ProgramRun exported = run({"export", session, project});
    EXPECT_EQ(exported.exitStatus, 0) << exported.errors;
    EXPECT_EQ(exported.output, "Done!\n");
    const Bytes written = readAll(project);
    // The file is a 269-byte header followed by 6 bytes per candidate. The header byte at 265
    // equals the record count here.
    ASSERT_EQ(written.size(), 269u + 2 * 6);
    EXPECT_EQ(written[265], 2);
    // Each record is a 4-byte little-endian position counted from 1, followed by two bytes that
    // here both hold the byte's current value.
    EXPECT_EQ((Bytes{written.begin() + 269, written.end()}),
              (Bytes{2, 0, 0, 0, 9, 9, 4, 0, 0, 0, 8, 8}));

    // A folder whose free space cannot be told counts as full.
    const ProgramRun failed = run({"export", session, folder.file("missing/gold.tlp")});
    EXPECT_EQ(failed.exitStatus, 2);
    EXPECT_EQ(failed.output, "");
    EXPECT_EQ(failed.errors,
              "You don't have enough space to save the project!\n"
              "Choose another drive or free more space.\n");
    // `export` without a destination is a usage error, not a file failure.
    EXPECT_EQ(run({"export", session}).exitStatus, 1);
}

}  // namespace
}  // namespace trovelight
