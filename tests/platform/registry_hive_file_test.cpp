// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry_hive_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry_export.h"
#include "platform/registry_types.h"
#include "support/file_size_limit.h"
#include "support/hive_folder.h"

namespace trovelight {
namespace {

using testing::HiveFolder;

// Update callback used throughout: makes key Software and gives it a binary value Flag of the
// single byte 1, then reports success; the text the tests expect after it ends with "Flag"=hex:01.
std::int32_t setFlag(RegistryHive& hive) {
    hive.createKey("Software");
    hive.setValue("Software", "Flag", RegistryType::kBinary, {1});
    return RegistryStatus::kSuccess;
}

// The names beside the hive that keep broken files.
std::vector<std::string> keptFiles(const HiveFolder& folder) {
    // Keeps only names that start with the hive's name plus ".corrupt-", so the hive file itself
    // and its lock file are never counted as kept copies.
    std::vector<std::string> kept;
    std::ranges::copy_if(
        folder.filesBesideHive(), std::back_inserter(kept),
        [](const std::string& name) { return name.starts_with("registry.reg.corrupt-"); });
    return kept;
}

std::string keptText(const HiveFolder& folder, const std::string& name) {
    // Reads the named file from the hive's own folder as raw bytes, so a kept copy holding
    // non-text bytes still compares equal to the text that was written.
    const auto bytes = testing::readAll((folder.hivePath().parent_path() / name).string());
    return {bytes.begin(), bytes.end()};
}

struct CorruptCase {
    const char* name;
    const char* text;
};

class CorruptHive : public ::testing::TestWithParam<CorruptCase> {
protected:
    HiveFolder m_folder;
    // m_file is declared after m_folder, and members are built in declaration order, so the
    // folder's hive path exists when the file object is made from it.
    RegistryHiveFile m_file{m_folder.hivePath()};
};

// Text that cannot be read as a hive at all still loads with success, as an empty hive, after the
// file is moved out of the way.
TEST_P(CorruptHive, IsKeptAsideAndTheHiveStartsEmpty) {
    m_folder.writeHive(GetParam().text);
    RegistryHiveFile::ParsedHive hive;
    EXPECT_EQ(m_file.load(hive), RegistryStatus::kSuccess);
    EXPECT_EQ(*hive, RegistryHive());

    const auto files = m_folder.filesBesideHive();
    // Only the kept copy and the lock file remain: no file named registry.reg is left after the
    // load.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].starts_with("registry.reg.corrupt-")) << files[0];
    EXPECT_EQ(files[1], "registry.reg.lock");
    EXPECT_EQ(keptText(m_folder, files[0]), GetParam().text);

    // The first change after the corrupt load starts from the empty hive; the expected text shows
    // the HKEY_CURRENT_USER section is written even though it holds no values.
    ASSERT_EQ(m_file.update(setFlag), RegistryStatus::kSuccess);
    EXPECT_EQ(
        m_folder.hiveText(),
        "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\"Flag\"=hex:01\n\n");
}

// The cases cover bytes that are not text, an empty file (treated as corrupt, not as absent), a
// header cut short at "REGEDI", and a file in another format. The first text is split into two
// literals so the hex escape does not take the letters after it as more hex digits. The last
// argument turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptHive,
                         ::testing::Values(CorruptCase{"Garbage",
                                                       "\x7f"
                                                       "ELF\x01\x02"},
                                           CorruptCase{"Empty", ""},
                                           CorruptCase{"CutInTheHeader", "REGEDI"},
                                           CorruptCase{"OtherFormat", "[Settings]\nPath=/opt\n"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct DamagedCase {
    const char* name;
    const char* text;
    // The file that holds what could be read.
    const char* mended;
};

// Also the text CorruptHive expects after setFlag: a root section, then Software holding Flag.
constexpr const char* kFlagOnly =
    "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\"Flag\"=hex:01\n\n";

// A hive with lines that cannot be read: the others count, the file as it was found is kept
// aside once, and the file is rewritten with what was read.
class DamagedHive : public ::testing::TestWithParam<DamagedCase> {
protected:
    HiveFolder m_folder;
    RegistryHiveFile m_file{m_folder.hivePath()};
};

TEST_P(DamagedHive, GivesWhatCanBeReadAndKeepsACopy) {
    m_folder.writeHive(GetParam().text);
    // The second pass loads the already rewritten file; it must still succeed, give the same text
    // and leave one kept copy, so a mended file is not taken for damaged again.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        RegistryHiveFile::ParsedHive hive;
        ASSERT_EQ(m_file.load(hive), RegistryStatus::kSuccess);
        // The parsed hive and the file on disk both equal the mended text, so what was read was
        // written back in the exporter's layout.
        EXPECT_EQ(formatRegistryExport(*hive), GetParam().mended);
        EXPECT_EQ(m_folder.hiveText(), GetParam().mended);
        const auto kept = keptFiles(m_folder);
        ASSERT_EQ(kept.size(), 1u) << "the damaged file is kept once";
        EXPECT_EQ(keptText(m_folder, kept[0]), GetParam().text);
    }
    // Three names: the hive, its lock file and the single kept copy.
    EXPECT_EQ(m_folder.filesBesideHive().size(), 3u) << "no temporary file is left";
}

// update meets the damaged file itself, without a load first, and applies the change to what could
// be read.
TEST_P(DamagedHive, AChangeKeepsACopyAndWhatCanBeRead) {
    m_folder.writeHive(GetParam().text);
    ASSERT_EQ(m_file.update([](RegistryHive& hive) {
        hive.createKey("Other");
        return RegistryStatus::kSuccess;
    }),
              RegistryStatus::kSuccess);
    // The expected text is built by parsing the mended text and adding Other, so the check does
    // not depend on where the exporter places the new section.
    auto expected = parseRegistryExport(GetParam().mended);
    ASSERT_TRUE(expected);
    expected->hive.createKey("Other");
    EXPECT_EQ(m_folder.hiveText(), formatRegistryExport(expected->hive));
    const auto kept = keptFiles(m_folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(keptText(m_folder, kept[0]), GetParam().text);
}

// In CutInASection the unfinished section header at the end is dropped; in BadValue the unreadable
// dword line goes and Flag stays; NothingReadable has a good header but nothing else, so unlike
// the corrupt cases it ends as a hive with only the root section. Each mended text adds the root
// section and blank lines the input lacked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedHive,
    ::testing::Values(
        DamagedCase{"CutInASection",
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"Flag\"=hex:01\n\n"
                    "[HKEY_CURRENT_USER\\Soft",
                    kFlagOnly},
        DamagedCase{"BadValue",
                    "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=dword:x\n\"Flag\"=hex:01\n",
                    kFlagOnly},
        DamagedCase{"NothingReadable", "REGEDIT4\n\x7f\x01\x02\n\xff\xfe",
                    "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// When no copy can be kept, what could be read still counts, but nothing is written over the
// file: its unreadable lines would be lost.
TEST(RegistryHiveFile, ADamagedFileThatCannotBeKeptStaysAsFound) {
    const HiveFolder folder;
    const RegistryHiveFile file(folder.hivePath());
    std::string text = "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Flag\"=hex:01\n\"a\"=-\n";
    // The 300 extra values make the text long, and the limit below allows files of half its
    // length, so neither a full copy of the damaged file nor a rewrite holding all those values
    // fits.
    for (int n = 0; n < 300; ++n) {
        text += "\"Value " + std::to_string(n) + "\"=dword:00000000\n";
    }
    folder.writeHive(text);
    {
        // The limit lives only inside this block, so the checks after it read the file without it.
        const testing::FileSizeLimit limit(text.size() / 2);
        RegistryHiveFile::ParsedHive hive;
        ASSERT_EQ(file.load(hive), RegistryStatus::kSuccess);
        // Load still succeeds and gives what could be read, Flag included, even though nothing
        // could be written.
        EXPECT_NE(hive->findValue("Software", "Flag"), nullptr);
        // The change fails as a whole rather than write over the only copy of the unreadable
        // lines.
        EXPECT_NE(file.update(setFlag), RegistryStatus::kSuccess);
    }
    // The file is byte for byte as written, and no copy or temporary file was left beside it.
    EXPECT_EQ(folder.hiveText(), text);
    EXPECT_EQ(folder.filesBesideHive(),
              (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST(RegistryHiveFile, AChangeFindsACorruptFileAndKeepsItAside) {
    const HiveFolder folder;
    const RegistryHiveFile file(folder.hivePath());
    // A change, not only a load, finds a corrupt file and keeps it aside.
    folder.writeHive("not a hive");
    ASSERT_EQ(file.update(setFlag), RegistryStatus::kSuccess);
    // The second broken text is written after the first has already been kept aside and replaced.
    folder.writeHive("still not a hive");
    ASSERT_EQ(file.update(setFlag), RegistryStatus::kSuccess);

    EXPECT_EQ(keptFiles(folder).size(), 2u) << "each broken file is kept under its own name";
    // The last change went into a fresh hive, so a load finds Flag there.
    RegistryHiveFile::ParsedHive hive;
    ASSERT_EQ(file.load(hive), RegistryStatus::kSuccess);
    EXPECT_NE(hive->findValue("Software", "Flag"), nullptr);
}

// Start-up asks for one value at a time: while the file holds the same bytes, each read gives
// the hive parsed the first time, and a change by another copy is seen at the next read.
TEST(RegistryHiveFile, TheSameBytesAreParsedOnce) {
    const HiveFolder folder;
    const RegistryHiveFile file(folder.hivePath());
    // A second object on the same path stands for another running copy; the two share only the
    // file.
    const RegistryHiveFile otherCopy(folder.hivePath());
    folder.writeHive("REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Flag\"=hex:00\n");
    RegistryHiveFile::ParsedHive first;
    RegistryHiveFile::ParsedHive again;
    ASSERT_EQ(file.load(first), RegistryStatus::kSuccess);
    ASSERT_EQ(file.load(again), RegistryStatus::kSuccess);
    // Two loads of unchanged bytes give equal results, which the test takes as the first parse
    // being reused.
    EXPECT_EQ(again, first);

    // The other object writes Flag as 1 over the file's 0; the next load through file must notice
    // a write it did not make.
    ASSERT_EQ(otherCopy.update(setFlag), RegistryStatus::kSuccess);
    RegistryHiveFile::ParsedHive changed;
    ASSERT_EQ(file.load(changed), RegistryStatus::kSuccess);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->findValue("Software", "Flag")->data, std::vector<std::uint8_t>{1});
    EXPECT_EQ(first->findValue("Software", "Flag")->data, std::vector<std::uint8_t>{0})
        << "a hive given out stays as it was read";

    // Same length, same place: only the bytes tell the change.
    std::string text = folder.hiveText();
    // "hex:01" and "hex:02" have the same six characters, so the file keeps its length and a check
    // on size alone would not see the change; the load has to look at the content.
    text.replace(text.find("hex:01"), 6, "hex:02");
    folder.writeHive(text);
    ASSERT_EQ(file.load(again), RegistryStatus::kSuccess);
    EXPECT_EQ(again->findValue("Software", "Flag")->data, std::vector<std::uint8_t>{2});

    // A change through the same object, then two loads: both must give the hive holding Other.
    ASSERT_EQ(file.update([](RegistryHive& hive) {
        hive.createKey("Other");
        return RegistryStatus::kSuccess;
    }),
              RegistryStatus::kSuccess);
    ASSERT_EQ(file.load(first), RegistryStatus::kSuccess);
    ASSERT_EQ(file.load(again), RegistryStatus::kSuccess);
    EXPECT_EQ(again, first) << "what the copy wrote itself is not parsed again";
    EXPECT_TRUE(first->hasKey("Other"));
}

TEST(RegistryHiveFile, WritesOnlyWhatChanges) {
    const HiveFolder folder;
    const RegistryHiveFile file(folder.hivePath());
    // Creating the key with an empty path changes nothing in an empty hive, so update succeeds
    // without making a file.
    EXPECT_EQ(file.update([](RegistryHive& hive) {
        hive.createKey("");
        return RegistryStatus::kSuccess;
    }),
              RegistryStatus::kSuccess);
    EXPECT_FALSE(folder.hiveExists());
    // The callback does change the hive but returns kKeyDeleted; update passes that status back
    // and writes nothing.
    EXPECT_EQ(file.update([](RegistryHive& hive) {
        setFlag(hive);
        return RegistryStatus::kKeyDeleted;
    }),
              RegistryStatus::kKeyDeleted);
    EXPECT_FALSE(folder.hiveExists()) << "a failed change is not written";
}

TEST(RegistryHiveFile, AFileThatCannotBeReadIsNotReplaced) {
    const HiveFolder folder;
    // A folder in place of the hive file: neither load nor update succeeds, and the folder is left
    // where it was.
    std::filesystem::create_directories(folder.hivePath());
    const RegistryHiveFile file(folder.hivePath());
    RegistryHiveFile::ParsedHive hive;
    EXPECT_NE(file.load(hive), RegistryStatus::kSuccess);
    EXPECT_NE(file.update(setFlag), RegistryStatus::kSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(folder.hivePath()));
}

// configHome and home stand for the two environment values; expected is the path built from them.
struct LocationCase {
    const char* name;
    const char* configHome;
    const char* home;
    const char* expected;
};

class HiveLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(HiveLocation, FollowsTheConfigurationFolder) {
    EXPECT_EQ(registryHivePath(GetParam().configHome, GetParam().home), GetParam().expected);
}

// An absolute configuration folder is used as it is, with trovelight/registry.reg after it; an
// empty or relative one is ignored and the path goes under home's .config instead, as for "cfg"
// with /home/u.
INSTANTIATE_TEST_SUITE_P(Cases, HiveLocation,
                         ::testing::Values(LocationCase{"ConfigHomeSet", "/cfg", "/home/u",
                                                        "/cfg/trovelight/registry.reg"},
                                           LocationCase{"ConfigHomeEmpty", "", "/home/u",
                                                        "/home/u/.config/trovelight/registry.reg"},
                                           LocationCase{"ConfigHomeRelative", "cfg", "/home/u",
                                                        "/home/u/.config/trovelight/registry.reg"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
public:
    // The old value is copied into a string before setenv, since setenv may change the memory that
    // getenv's pointer refers to.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        ::setenv(name, value, 1);
    }
    // Copying is refused so that one object alone restores the variable, once.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        // A variable that was absent before is removed again rather than set to an empty value.
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object; the tests pass
    // string literals.
    const char* m_name;
    // Empty when the variable was unset; a variable set to an empty string is kept as an empty
    // string and restored as set.
    std::optional<std::string> m_old;
};

TEST(RegistryHiveFile, DefaultLocationComesFromTheEnvironment) {
    {
        // The inner block restores XDG_CONFIG_HOME before the second check.
        const ScopedEnvironment configHome("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(defaultRegistryHivePath(), "/somewhere/config/trovelight/registry.reg");
    }
    // An empty XDG_CONFIG_HOME falls back to HOME; the two objects are destroyed in reverse order,
    // each putting back its own variable.
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", "");
    const ScopedEnvironment home("HOME", "/home/player");
    EXPECT_EQ(defaultRegistryHivePath(), "/home/player/.config/trovelight/registry.reg");
}

}  // namespace
}  // namespace trovelight
