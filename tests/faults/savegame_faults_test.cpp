// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The savegame changes under the program between two reads: it is deleted, replaced, emptied,
// made unreadable, blown up to a sparse 2 GiB, or it grows or shrinks. A read that fails leaves
// the search as it was (the last read intact, the session file byte for byte); a read of
// another length goes on with the positions both reads hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "files/savegame_reader.h"
#include "search/search_pass.h"
#include "support/run_program.h"
#include "support/temporary_folder.h"
#include "texts/outcome_texts.h"

namespace trovelight {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::runProgram;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;

const Bytes kSavedGame{10, 20, 30, 40, 50, 60, 70, 80};

struct Fault {
    const char* name;
    std::function<void(const std::string& path)> apply;
    // For a read that must fail: a piece of the message the user gets.
    std::optional<std::string> message;
    // For a read that goes on: its length.
    std::int32_t length = 0;
    bool needsPermissionsToBind = false;
};

const std::vector<Fault>& faults() {
    static const std::vector<Fault> kFaults{
        {"Deleted", [](const std::string& path) { fs::remove(path); }, "53", 0, false},
        {"ReplacedByAFolder",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "75", 0, false},
        {"ReplacedByAPipeWithoutWriter",
         [](const std::string& path) {
             fs::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "empty", 0, false},
        {"Emptied", [](const std::string& path) { fs::resize_file(path, 0); }, "empty", 0, false},
        {"SparseTwoGibibytes",
         [](const std::string& path) { fs::resize_file(path, std::uintmax_t{1} << 31); }, "2 GiB",
         0, false},
        {"MadeUnreadable", [](const std::string& path) { fs::permissions(path, fs::perms::none); },
         "70", 0, true},
        {"Shrunk", [](const std::string& path) { fs::resize_file(path, 3); }, std::nullopt, 3,
         false},
        {"Grown", [](const std::string& path) { fs::resize_file(path, 12); }, std::nullopt, 12,
         false},
    };
    return kFaults;
}

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

std::string faultName(const ::testing::TestParamInfo<Fault>& info) {
    return info.param.name;
}

class SavegameFault : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        if (GetParam().needsPermissionsToBind && ::geteuid() == 0) {
            GTEST_SKIP() << "permissions do not bind the super-user";
        }
    }
    TemporaryFolder m_folder;
    std::string m_savegame = m_folder.write("game.sav", kSavedGame);
};

// The engine: the read tells what went wrong, and the search keeps its last read whole.
TEST_P(SavegameFault, BetweenTwoReadsLeavesTheLastReadIntact) {
    auto first = readSavegame(m_savegame);
    ASSERT_TRUE(std::holds_alternative<Snapshot>(first));
    SearchState state;
    state.dataSize = 2;
    startSearch(state, std::get<Snapshot>(std::move(first)), [](WorkStep) {});

    GetParam().apply(m_savegame);
    auto second = readSavegame(m_savegame);

    EXPECT_TRUE(std::ranges::equal(state.previousImage.bytes(), kSavedGame));
    EXPECT_TRUE(std::ranges::equal(state.currentImage.bytes(), kSavedGame));
    if (GetParam().message) {
        ASSERT_TRUE(std::holds_alternative<SavegameFailure>(second));
        EXPECT_NE(
            messages::failureMessage(std::get<SavegameFailure>(second)).find(*GetParam().message),
            std::string::npos)
            << messages::failureMessage(std::get<SavegameFailure>(second));
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Snapshot>(second));
    ASSERT_EQ(std::get<Snapshot>(second).length(), GetParam().length);
    const PassOutcome outcome =
        runSearchPass(state, std::get<Snapshot>(std::move(second)), "", [](WorkStep) {});
    // Equal to the previous read: the positions whose two bytes both reads hold alike, counting
    // bytes past an end as 0.
    const std::vector<std::int32_t> expected =
        GetParam().length < 8 ? std::vector<std::int32_t>{1, 2}
                              : std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(state.candidateOffsets.positions(), expected);
    EXPECT_EQ(outcome.count, static_cast<std::int32_t>(expected.size()));
    EXPECT_TRUE(state.previousImage.sharesBufferWith(state.currentImage));
}

INSTANTIATE_TEST_SUITE_P(Faults, SavegameFault, ::testing::ValuesIn(faults()), faultName);

// The command line: a failed read ends with status 2 and leaves the session file as it was,
// whatever command met it; nothing else is left in the folder.
class CommandLineSavegameFault : public SavegameFault {
protected:
    testing::ProgramRun run(const std::vector<std::string>& arguments) const {
        return runProgram(TROVELIGHT_CLI, arguments);
    }
    std::string m_session = m_folder.file("search.session");
};

TEST_P(CommandLineSavegameFault, BeforeTheFirstReadCreatesNoSession) {
    GetParam().apply(m_savegame);
    const testing::ProgramRun started = run({"new", m_session, m_savegame});
    if (!GetParam().message) {
        EXPECT_EQ(started.exitStatus, 0) << started.errors;
        return;
    }
    EXPECT_EQ(started.exitStatus, 2);
    EXPECT_NE(started.errors.find(*GetParam().message), std::string::npos) << started.errors;
    EXPECT_FALSE(fs::exists(m_session));
}

TEST_P(CommandLineSavegameFault, BetweenTwoReadsKeepsTheSessionByteForByte) {
    const std::vector<std::vector<std::string>> commands{
        {"search", m_session, "--size", "2", "--op", "eq"},
        {"search", m_session, "--op", "ge", "--value", "0x10"},
        {"reset", m_session},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front() + " " + command.back());
        fs::remove_all(m_savegame);
        m_folder.write("game.sav", kSavedGame);
        ASSERT_EQ(run({"new", m_session, m_savegame}).exitStatus, 0);
        // A first pass locks the size, so that a session in every state meets the fault.
        ASSERT_EQ(run({"search", m_session, "--size", "2", "--op", "ge"}).exitStatus, 0);
        const Bytes before = readAll(m_session);

        GetParam().apply(m_savegame);
        const testing::ProgramRun faulted = run(command);

        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(m_folder.path())) {
            if (entry.path() != m_savegame) {
                others.push_back(entry.path().filename().string());
            }
        }
        EXPECT_EQ(others, std::vector<std::string>{"search.session"}) << "no temporary file";
        if (!GetParam().message) {
            EXPECT_EQ(faulted.exitStatus, 0) << faulted.errors;
            if (command.front() == "search") {
                EXPECT_TRUE(faulted.output.starts_with("The size of savegame file has changed.\n"))
                    << faulted.output;
            }
            continue;
        }
        EXPECT_EQ(faulted.exitStatus, 2);
        EXPECT_NE(faulted.errors.find(*GetParam().message), std::string::npos) << faulted.errors;
        EXPECT_EQ(readAll(m_session), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, CommandLineSavegameFault, ::testing::ValuesIn(faults()),
                         faultName);

}  // namespace
}  // namespace trovelight
