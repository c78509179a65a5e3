// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_lock.h"
#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace trovelight {
namespace {

using testing::ProgramRun;
using testing::readAll;
using testing::runProgram;
using testing::TemporaryFolder;
using Arguments = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Arguments that name files the user did not mean: each is refused or fails with a message, and
// the session is left byte for byte.
class CommandLineArguments : public ::testing::Test {
protected:
    // Every test starts from a session built from the four-byte savegame 0, 12, 7, 1. before holds
    // that session's bytes, for expectRefused to compare against.
    void SetUp() override {
        folder.write("game.sav", {0, 12, 7, 1});
        startAfresh();
        before = readAll(session);
    }
    // Recreates the session with "new"; the value cases call it so that each search starts from
    // the same session.
    void startAfresh() {
        const ProgramRun started = run({"new", session, savegame});
        ASSERT_EQ(started.exitStatus, 0) << started.errors;
    }
    static ProgramRun run(const Arguments& arguments) {
        return runProgram(TROVELIGHT_CLI, arguments);
    }
    // A refusal must print nothing to standard output and exactly one error line, starting with
    // the program's prefix (rfind from position 0 is a prefix test) and containing the problem. It
    // must also leave the session byte for byte as SetUp made it.
    void expectRefused(const Arguments& arguments, int exitStatus, const std::string& problem) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramRun refused = run(arguments);
        EXPECT_EQ(refused.exitStatus, exitStatus);
        EXPECT_EQ(refused.output, "");
        EXPECT_EQ(refused.errors.rfind("trovelight-cli: ", 0), 0u) << refused.errors;
        EXPECT_NE(refused.errors.find(problem), std::string::npos) << refused.errors;
        EXPECT_EQ(std::count(refused.errors.begin(), refused.errors.end(), '\n'), 1)
            << refused.errors;
        EXPECT_EQ(readAll(session), before);
    }

    // Declared before the paths because members are initialised in declaration order, and the
    // paths below are built from folder.
    TemporaryFolder folder;
    std::string session = folder.file("search.session");
    std::string savegame = folder.file("game.sav");
    std::string project = folder.file("gold.tlp");
    Bytes before;
};

TEST_F(CommandLineArguments, AnEmptyFileNameIsAUsageError) {
    // Each command is refused with usage status 1, whichever of its file names is empty; the
    // export cases must also not create the project file.
    for (const Arguments& arguments :
         {Arguments{"new", session, ""}, Arguments{"new", "", savegame}, Arguments{"reset", ""},
          Arguments{"search", ""}, Arguments{"search", "", "--op", "eq"},
          Arguments{"export", session, ""}, Arguments{"export", "", project}}) {
        expectRefused(arguments, 1, "a file name cannot be empty");
    }
    EXPECT_FALSE(std::filesystem::exists(project));
}

// Runs the test's commands from a working folder that has been deleted, and comes back after.
class InADeletedFolder {
public:
    // Changes into a fresh subfolder, then removes it while it is still current, so relative names
    // have no folder to resolve against.
    explicit InADeletedFolder(const TemporaryFolder& parent)
        : m_back(std::filesystem::current_path()) {
        const auto gone = parent.path() / "gone";
        std::filesystem::create_directory(gone);
        std::filesystem::current_path(gone);
        std::filesystem::remove(gone);
    }
    // Not copyable, so the saved folder is restored exactly once, by the one object the test
    // constructs.
    InADeletedFolder(const InADeletedFolder&) = delete;
    InADeletedFolder& operator=(const InADeletedFolder&) = delete;
    ~InADeletedFolder() { std::filesystem::current_path(m_back); }

private:
    std::filesystem::path m_back;
};

TEST_F(CommandLineArguments, AFailureOfTheFileSystemIsAMessageNotACrash) {
    const InADeletedFolder deleted(folder);
    // Exit status 2 marks a file system failure, unlike the usage status 1 of the other refusals.
    expectRefused({"new", session, "game.sav"}, 2, "cannot find game.sav from the current folder");
    for (const Arguments& arguments :
         {Arguments{"new", "here.session", savegame}, Arguments{"search", "here.session"},
          Arguments{"reset", "here.session"}, Arguments{"export", session, "here.tlp"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // Looser than expectRefused: the prefix may appear anywhere and the message may span
        // lines, but the session must still be unchanged.
        const ProgramRun failed = run(arguments);
        EXPECT_EQ(failed.exitStatus, 2);
        EXPECT_NE(failed.errors.find("trovelight-cli: "), std::string::npos) << failed.errors;
        EXPECT_EQ(readAll(session), before);
    }
}

TEST_F(CommandLineArguments, NeverWritesOverTheSession) {
    const std::string hardLink = folder.file("hard.session");
    const std::string symbolicLink = folder.file("link.session");
    // Both links reach the session's bytes under other names; each must be refused like the
    // session path itself.
    std::filesystem::create_hard_link(session, hardLink);
    std::filesystem::create_symlink(session, symbolicLink);
    for (const std::string& target : {session, hardLink, symbolicLink}) {
        expectRefused({"export", session, target}, 1, "the project file must not be the session");
    }
    // The refused exports must not have replaced the symbolic link with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(symbolicLink));

    // A session moved over its own savegame names itself as the savegame: a pass would read it
    // as the savegame and then write it.
    std::filesystem::rename(session, savegame);
    // After the move, the savegame path holds the session's bytes, so expectRefused's comparison
    // with before still checks that the moved session is untouched.
    session = savegame;
    for (const char* command : {"search", "reset"}) {
        expectRefused({command, session}, 1, "the session file must not be the savegame");
    }
}

TEST_F(CommandLineArguments, ASessionInUseIsLeftToItsCommand) {
    {
        // Taken with a wait of 0 ms and held until the closing brace. The assertion checks only
        // that lockFile returned the optional alternative of its result.
        const auto lock = lockFile(session, std::chrono::milliseconds(0));
        ASSERT_TRUE(std::holds_alternative<std::optional<FileLock>>(lock));
        for (const Arguments& arguments :
             {Arguments{"search", session, "--op", "ne"}, Arguments{"new", session, savegame},
              Arguments{"export", session, project}}) {
            expectRefused(arguments, 2,
                          "the session " + session + " is in use by another trovelight-cli");
        }
        EXPECT_FALSE(std::filesystem::exists(project));
    }
    // With the lock released at the end of the block, the same search succeeds and changes the
    // session, which shows the refusals came from the lock.
    const ProgramRun afterwards = run({"search", session, "--op", "ne"});
    EXPECT_EQ(afterwards.exitStatus, 0) << afterwards.errors;
    EXPECT_NE(readAll(session), before);
}

// The value is read as the window reads it; a terminal does not filter the keys, so the user
// is told whenever characters of the text were left out.
TEST_F(CommandLineArguments, SaysWhatAValueWithIgnoredCharactersIsReadAs) {
    struct Case {
        std::string text;
        std::string readAs;  // empty: nothing ignored, no note
        std::string found;   // the address that the pass keeps
    };
    // Each found address is one more than the offset of the matching savegame byte: 12 sits at
    // offset 1 and is expected at 00000002, 1 at offset 3 at 00000004, and 0 at offset 0 at
    // 00000001.
    const std::vector<Case> cases{
        {"12abc", "12; write 0x12abc for hexadecimal", "00000002"},
        {"abc", "0; write 0xabc for hexadecimal", "00000001"},
        {"NaN", "0", "00000001"},
        {"0xZZ", "0", "00000001"},
        {"--5", "0", "00000001"},
        {"-", "0", "00000001"},
        {"1e", "1; write 0x1e for hexadecimal", "00000004"},
        {"7 x", "7", "00000003"},
        {"12", "", "00000002"},
        {" 1 2 ", "", "00000002"},
        {"0x0C", "", "00000002"},
        {"1e0", "", "00000004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        // A new session for each case, so one search does not affect the next.
        startAfresh();
        const ProgramRun searched = run({"search", session, "--op", "eq", "--value", c.text});
        EXPECT_EQ(searched.exitStatus, 0);
        // A prefix test: exactly one match, then its address, then a tab.
        EXPECT_EQ(searched.output.rfind("1 found(s)\n" + c.found + '\t', 0), 0u) << searched.output;
        const std::string note = "note: the value \"" + c.text + "\" is read as " + c.readAs + '\n';
        // With nothing ignored there must be no note at all. Otherwise the note must give the text
        // and its reading exactly, including the hexadecimal hint where readAs has one.
        if (c.readAs.empty()) {
            EXPECT_EQ(searched.errors.find("note:"), std::string::npos) << searched.errors;
        } else {
            EXPECT_NE(searched.errors.find(note), std::string::npos) << searched.errors;
        }
    }
}

}  // namespace
}  // namespace trovelight
