// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Files of ours that were cut short or damaged (a crash of another program, a disk fault, a
// hand edit): the settings hive gives its defaults silently, the command line refuses a session
// with a clear message; neither file is overwritten by what was made of it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "platform/registry_export.h"
#include "search/value_reading.h"
#include "session/session_file.h"
#include "settings/registry_settings.h"
#include "support/hive_folder.h"
#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace trovelight {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using Bytes = std::vector<std::uint8_t>;

// A hive cut at every length: a read gives the stored value when its line is whole and the
// default when the line is gone (a cut inside a value's own line may leave a shorter number,
// which is as valid as any hand-written one); a cut that leaves a line that cannot be read, or no
// hive at all, is kept aside exactly as it was found, and the next write leaves a whole hive.
TEST(TruncatedHive, GivesStoredValuesOrDefaultsAtEveryCut) {
    const testing::HiveFolder folder;
    const std::vector<std::pair<const char*, std::int16_t>> stored{
        {"Data Size", 2}, {"Comparison Type", -120}, {"Main Window X", 32767}};
    std::string whole;
    {
        Registry registry(folder.hivePath());
        modRegistry store(registry);
        for (const auto& [name, value] : stored) {
            ASSERT_EQ(store.WriteRegistryValue(kSettingsRoot, kSettingsKey, name, "D", value), 0);
        }
        whole = folder.hiveText();
    }
    constexpr std::int16_t kDefault = 99;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::string text = whole.substr(0, cut);
        fs::remove_all(folder.hivePath().parent_path());
        folder.writeHive(text);
        Registry registry(folder.hivePath());
        modRegistry store(registry);
        for (const auto& [name, value] : stored) {
            std::int16_t target = 0;
            // What the cut leaves of the line decides the status; the value read is the point.
            (void)store.ReadRegistryValue(kSettingsRoot, kSettingsKey, name, "D", kDefault, target);
            const std::size_t line = whole.find('"' + std::string(name) + '"');
            if (cut <= line || cut >= whole.find('\n', line)) {
                EXPECT_EQ(target, cut <= line ? kDefault : value) << name;
            }
        }
        const auto parsed = parseRegistryExport(text);
        EXPECT_EQ(folder.hiveExists(), parsed.has_value());
        if (!parsed || parsed->skippedLines != 0) {
            const auto names = folder.filesBesideHive();
            const auto kept = std::ranges::find_if(names, [](const std::string& name) {
                return name.starts_with("registry.reg.corrupt-");
            });
            ASSERT_NE(kept, names.end());
            const auto bytes = readAll((folder.hivePath().parent_path() / *kept).string());
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
        }
        ASSERT_EQ(store.WriteRegistryValue(kSettingsRoot, kSettingsKey, "Data Size", "D", 4), 0);
        EXPECT_TRUE(parseRegistryExport(folder.hiveText()));
    }
}

// A session that is damaged, cut short or not a file: every command that needs it stops with
// status 2 and says so, and the file stays as it is.
TEST(DamagedSession, IsRefusedByEveryCommandAndLeftAlone) {
    const testing::TemporaryFolder folder;
    const std::string savegame = folder.write("game.sav", Bytes(300, 1));
    const std::string session = folder.file("search.session");
    ASSERT_EQ(testing::runProgram(TROVELIGHT_CLI, {"new", session, savegame}).exitStatus, 0);
    const Bytes good = readAll(session);

    struct Damage {
        const char* name;
        Bytes content;
    };
    std::vector<Damage> damages{{"Empty", {}},
                                {"CutInTheHeader", {good.begin(), good.begin() + 12}},
                                {"CutInTheMiddle", {good.begin(), good.begin() + good.size() / 2}},
                                {"LastByteMissing", {good.begin(), good.end() - 1}},
                                {"ByteFlipped", good}};
    damages.back().content[good.size() / 3] ^= 0x40;
    for (const Damage& damage : damages) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"search", session, "--op", "eq"},
              std::vector<std::string>{"reset", session},
              std::vector<std::string>{"export", session, folder.file("search.tlp")}}) {
            SCOPED_TRACE(std::string(damage.name) + " " + command.front());
            folder.write("search.session", damage.content);
            const testing::ProgramRun refused = testing::runProgram(TROVELIGHT_CLI, command);
            EXPECT_EQ(refused.exitStatus, 2);
            EXPECT_EQ(refused.output, "");
            EXPECT_NE(refused.errors.find("is not a Trovelight session, or it is damaged"),
                      std::string::npos)
                << refused.errors;
            EXPECT_EQ(readAll(session), damage.content);
            EXPECT_EQ(
                std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
                << "no project file and no temporary file";
        }
    }
}

// A session that keeps only the candidates' bytes, whose recorded read length was changed to
// the largest there is: it is refused before memory for such a read is taken.
TEST(DamagedSession, ALengthChangedToTheLargestCostsNoMemory) {
    const testing::TemporaryFolder folder;
    constexpr std::int32_t kLength = 0x0123457;
    SearchSession session;
    session.state.dataSize = 2;
    session.state.previousImage = Snapshot::fromBytes(Bytes(kLength, 3));
    session.state.currentImage = session.state.previousImage;
    session.state.candidateOffsets = CandidateSet::fromPositions({5, 900});
    session.sizeAndTypeLocked = true;
    const std::string path = folder.file("lean.session");
    ASSERT_FALSE(writeSession(path, session));
    Bytes bytes = readAll(path);
    const Bytes stored{0x57, 0x34, 0x12, 0x00};
    const auto at = std::ranges::search(bytes, stored);
    ASSERT_FALSE(at.empty());
    std::ranges::copy(Bytes{0xFF, 0xFF, 0xFF, 0x7F}, at.begin());
    folder.write("lean.session", bytes);

    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        const bool refused = std::holds_alternative<SessionFailure>(readSession(path));
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        constexpr long kMostKibibytes = 1L << 20;
        ::_exit(refused && usage.ru_maxrss < kMostKibibytes ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Setting codes come from a hive anyone can edit: a value of any size and type code reads as the
// rules say (0 outside sizes 1 to 4 and 8) rather than as whatever an oversized shift gives.
TEST(HostileSettingCodes, ReadValuesOfAnySizeAndType) {
    SearchState state;
    state.currentImage = Snapshot::fromBytes(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    state.previousImage = state.currentImage;
    for (const std::int16_t type : {0, 1, -1, 2, 32767}) {
        state.dataType = type;
        for (const std::int16_t size : {-32768, -1, 0, 5, 7, 9, 64, 32767}) {
            SCOPED_TRACE("size " + std::to_string(size) + " type " + std::to_string(type));
            EXPECT_EQ(ReadCurrentValue(state, 1, size), 0);
            EXPECT_EQ(ReadPreviousValue(state, 8, size), 0);
        }
    }
}

}  // namespace
}  // namespace trovelight
