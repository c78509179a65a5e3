// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "settings/registry_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/registry_export.h"
#include "support/hive_folder.h"

namespace trovelight {
namespace {

using testing::HiveFolder;

// Sentinel put into each target before a read, so a test can tell a read that left the target
// alone from one that stored the fallback or a value from the hive.
constexpr std::int16_t kUntouched = 1234;

// Fixture that gives each test its own hive file; write and read always pass kSettingsRoot and
// kSettingsKey, so a case names only the value, its type letter and the data.
class SettingsStore : public ::testing::Test {
protected:
    std::int32_t write(std::string_view name, std::string_view type,
                       const RegistryArgument& value) {
        return m_store.WriteRegistryValue(kSettingsRoot, kSettingsKey, name, type, value);
    }
    std::int32_t read(std::string_view name, std::string_view type,
                      const RegistryArgument& fallback, std::int16_t& target) {
        return m_store.ReadRegistryValue(kSettingsRoot, kSettingsKey, name, type, fallback, target);
    }
    // The line of a value in the hive file, without its name.
    std::string storedData(std::string_view name) const {
        const std::string text = m_folder.hiveText();
        // The leading quote keeps a name from matching the tail of a longer one: the prefix for
        // "Value" is "Value"= with its opening quote, so a line for "Big Value" does not match.
        const std::string prefix = std::string("\"").append(name).append("\"=");
        // Only the first line with the name counts. The result is the rest of that line: a line
        // "Value"=dword:0000002a gives dword:0000002a. A last line with no newline is still
        // returned whole, because substr cuts the npos-based count at the end of the text.
        const std::size_t start = text.find(prefix);
        if (start == std::string::npos) {
            // An absent name gives an empty string, which no stored form in these cases equals.
            return "";
        }
        const std::size_t data = start + prefix.size();
        return text.substr(data, text.find('\n', data) - data);
    }
    // Writes a hive with only the settings key's section followed by the given raw value lines, so
    // a test can plant data that the store itself never wrote.
    void writeHive(std::string_view values) const {
        m_folder.writeHive(
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillmoor\\Trovelight\\1.0]\n" +
            std::string(values) + "\n");
    }

    // Declared first because members are built in declaration order: the registry needs the hive
    // path, and the store needs the registry.
    HiveFolder m_folder;
    Registry m_registry{m_folder.hivePath()};
    modRegistry m_store{m_registry};
};

// One row: the argument written with writeType, the exact data the hive line must then hold, and
// the 16-bit number that a read with readType gives back.
struct RoundTripCase {
    const char* name;
    const char* writeType;
    RegistryArgument value;
    const char* readType;
    const char* stored;
    std::int16_t expected;
};

class NumberRoundTrip : public SettingsStore,
                        public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(NumberRoundTrip, StoresTheDataAndReadsItBack) {
    const RoundTripCase& c = GetParam();
    ASSERT_EQ(write("Value", c.writeType, c.value), 0);
    EXPECT_EQ(storedData("Value"), c.stored);
    // The target starts as kUntouched, so a read that returns 0 without assigning would show.
    std::int16_t target = kUntouched;
    EXPECT_EQ(read("Value", c.readType, 0, target), 0);
    EXPECT_EQ(target, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberRoundTrip,
    ::testing::Values(
        RoundTripCase{"Dword", "D", 42, "D", "dword:0000002a", 42},
        RoundTripCase{"NegativeIsTwosComplement", "D", -120, "D", "dword:ffffff88", -120},
        RoundTripCase{"Lowest", "D", -32768, "D", "dword:ffff8000", -32768},
        RoundTripCase{"Highest", "D", 32767, "D", "dword:00007fff", 32767},
        RoundTripCase{"LowerCaseLetters", "d", 7, "d", "dword:00000007", 7},
        RoundTripCase{"HalfDownToEven", "D", 2.5, "D", "dword:00000002", 2},
        RoundTripCase{"HalfUpToEven", "D", 3.5, "D", "dword:00000004", 4},
        RoundTripCase{"NegativeHalfToEven", "D", -2.5, "D", "dword:fffffffe", -2},
        RoundTripCase{"OddNegativeHalfToEven", "D", -3.5, "D", "dword:fffffffc", -4},
        RoundTripCase{"BelowHalfDown", "D", 2.4999, "D", "dword:00000002", 2},
        RoundTripCase{"RoundsIntoRange", "D", -32768.5, "D", "dword:ffff8000", -32768},
        RoundTripCase{"SingleFloat", "D", 1.5f, "D", "dword:00000002", 2},
        RoundTripCase{"TextAsNumber", "D", " -17 ", "D", "dword:ffffffef", -17},
        RoundTripCase{"TruthAsNumber", "D", true, "D", "dword:ffffffff", -1},
        RoundTripCase{"True", "B", true, "B", "hex:ff,ff", -1},
        RoundTripCase{"False", "B", false, "B", "hex:00,00", 0},
        RoundTripCase{"NonZeroNumberIsTrue", "b", 5, "b", "hex:ff,ff", -1},
        RoundTripCase{"TextTruth", "B", "false", "B", "hex:00,00", 0},
        RoundTripCase{"NumberAsText", "S", 12, "S", "\"12\"", 12},
        RoundTripCase{"RealAsText", "s", 2.5, "s", "\"2.5\"", 2}),
    [](const auto& row) { return std::string(row.param.name); });

// Like RoundTripCase, but the read goes into a std::string, so the expected value is the text the
// store gives back.
struct TextCase {
    const char* name;
    const char* writeType;
    RegistryArgument value;
    const char* readType;
    std::string expected;
};

class TextRoundTrip : public SettingsStore, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextRoundTrip, ReadsBackAsText) {
    const TextCase& c = GetParam();
    ASSERT_EQ(write("Value", c.writeType, c.value), 0);
    std::string target = "untouched";
    // Passes "HKCU" as the root by its short name, with an empty text as the fallback.
    EXPECT_EQ(m_store.ReadRegistryValue("HKCU", kSettingsKey, "Value", c.readType, "", target), 0);
    EXPECT_EQ(target, c.expected);
}

// Quotes, backslashes and UTF-8 come back unchanged. A false truth written as S reads back as
// "False", a B truth as "True", and a D value as its signed decimal, so -120 stays "-120" and does
// not become the unsigned dword.
INSTANTIATE_TEST_SUITE_P(Cases, TextRoundTrip,
                         ::testing::Values(TextCase{"Plain", "S", "Trovelit", "S", "Trovelit"},
                                           TextCase{"Escaped", "S", "C:\\Games\\\"Q\"", "S",
                                                    "C:\\Games\\\"Q\""},
                                           TextCase{"Utf8", "S", "Straße", "S", "Straße"},
                                           TextCase{"Empty", "S", "", "S", ""},
                                           TextCase{"TruthWritten", "S", false, "S", "False"},
                                           TextCase{"DwordReadAsText", "D", -120, "D", "-120"},
                                           TextCase{"TruthReadAsText", "B", true, "B", "True"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsStore, ATextIsStoredWithOneNulByte) {
    ASSERT_EQ(write("Path", "S", "Trovelit"), 0);
    RegistryHandle key = 0;
    ASSERT_EQ(m_registry.openKey(RootKey::kCurrentUser, kSettingsKey, KeyAccess::kQueryValue, key),
              0);
    // Zeroed, and longer than the nine bytes the value needs.
    std::array<std::uint8_t, 16> data{};
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    ASSERT_EQ(m_registry.queryValue(key, "Path", type, data, size), 0);
    EXPECT_EQ(type, RegistryType::kSz);
    // Eight letters plus one terminating NUL make the size of 9.
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(data[8], 0);
}

struct RefusedCase {
    const char* name;
    const char* type;
    RegistryArgument value;
    std::int32_t status;
};

class RefusedWrite : public SettingsStore, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedWrite, LeavesTheStoredValue) {
    const RefusedCase& c = GetParam();
    // Stores 5 with the same type letter first, so the hive already holds a value that the refused
    // write could overwrite.
    ASSERT_EQ(write("Value", c.type, 5), 0);
    const std::string before = m_folder.hiveText();
    EXPECT_EQ(write("Value", c.type, c.value), c.status);
    // Comparing the whole hive text shows that the refused write did not touch the file at all.
    EXPECT_EQ(m_folder.hiveText(), before);
}

// 32767.5 rounds half to even to 32768, one past the 16-bit maximum, so it is refused like 40000
// and -32769. NaN and infinity also count as overflow. Text that does not parse, the empty text
// included, is invalid data instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWrite,
    ::testing::Values(
        RefusedCase{"AboveRange", "D", 40000, RegistryStatus::kArithmeticOverflow},
        RefusedCase{"BelowRange", "D", -32769, RegistryStatus::kArithmeticOverflow},
        RefusedCase{"RoundsAboveRange", "D", 32767.5, RegistryStatus::kArithmeticOverflow},
        RefusedCase{"Huge", "D", 1e300, RegistryStatus::kArithmeticOverflow},
        RefusedCase{"NotANumber", "D", std::nan(""), RegistryStatus::kArithmeticOverflow},
        RefusedCase{"Infinite", "D", std::numeric_limits<double>::infinity(),
                    RegistryStatus::kArithmeticOverflow},
        RefusedCase{"TextNotANumber", "D", "abc", RegistryStatus::kInvalidData},
        RefusedCase{"EmptyText", "D", "", RegistryStatus::kInvalidData},
        RefusedCase{"TextNotATruth", "B", "maybe", RegistryStatus::kInvalidData}),
    [](const auto& row) { return std::string(row.param.name); });

// A raw stored line for "Value", the type letter to read it as, and the status and target the test
// expects; the fallback is always 7.
struct StoredCase {
    const char* name;
    const char* stored;
    const char* readType;
    std::int32_t status;
    std::int16_t expected;
};

class StoredValue : public SettingsStore, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValue, IsTakenAsTheRequestedType) {
    const StoredCase& c = GetParam();
    writeHive(std::string("\"Value\"=") + c.stored);
    std::int16_t target = kUntouched;
    // The fallback 7 lands in the target before the stored data is looked at, so each failed read
    // leaves 7 and not kUntouched.
    EXPECT_EQ(read("Value", c.readType, 7, target), c.status);
    EXPECT_EQ(target, c.expected);
}

// Text "12" read as D takes its first bytes, 0x31 and 0x32, little-endian: 0x3231 is 12849. dword
// 00009c40 is 40000 and ffff7fff is -32769, both out of 16-bit range. Five bytes are too many for
// D, and a four-byte dword is too many for B, so both give kMoreData. Any nonzero byte of a B
// value, even only the high one, reads as -1. An unknown type letter, or a text of no bytes,
// returns 0 and leaves the fallback.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValue,
    ::testing::Values(
        StoredCase{"TextReadAsDword", "\"12\"", "D", 0, 12849},
        StoredCase{"OneByteReadAsDword", "hex:01", "D", 0, 1},
        StoredCase{"DwordAboveRange", "dword:00009c40", "D", RegistryStatus::kArithmeticOverflow,
                   7},
        StoredCase{"DwordBelowRange", "dword:ffff7fff", "D", RegistryStatus::kArithmeticOverflow,
                   7},
        StoredCase{"FiveBytesReadAsDword", "hex:01,02,03,04,05", "D", RegistryStatus::kMoreData, 7},
        StoredCase{"DwordReadAsTruth", "dword:00000001", "B", RegistryStatus::kMoreData, 7},
        StoredCase{"OneByteTruth", "hex:01", "B", 0, -1},
        StoredCase{"HighByteTruth", "hex:00,80", "B", 0, -1},
        StoredCase{"FalseTruth", "hex:00,00", "B", 0, 0},
        StoredCase{"NoBytesAsText", "hex(1):", "S", 0, 7},
        StoredCase{"NumberText", "\" 42 \"", "S", 0, 42},
        StoredCase{"TextNotANumber", "\"abc\"", "S", RegistryStatus::kInvalidData, 7},
        StoredCase{"UnknownTypeLetter", "dword:0000002a", "X", 0, 7},
        StoredCase{"LowerCaseTypeLetter", "dword:0000002a", "d", 0, 42}),
    [](const auto& row) { return std::string(row.param.name); });

struct DefaultCase {
    const char* name;
    RegistryArgument fallback;
    std::int32_t status;
    std::int16_t expected;
};

class DefaultValue : public SettingsStore, public ::testing::WithParamInterface<DefaultCase> {};

// No hive is written, so "Data Size" is missing. The fallback is converted, stored and
// kFileNotFound returned. A fallback that cannot be converted, 40000 or "x", returns the
// conversion's status and leaves kUntouched.
TEST_P(DefaultValue, IsStoredBeforeTheRead) {
    const DefaultCase& c = GetParam();
    std::int16_t target = kUntouched;
    EXPECT_EQ(read("Data Size", "D", c.fallback, target), c.status);
    EXPECT_EQ(target, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultValue,
    ::testing::Values(DefaultCase{"Integer", 4, RegistryStatus::kFileNotFound, 4},
                      DefaultCase{"HalfToEven", 2.5, RegistryStatus::kFileNotFound, 2},
                      DefaultCase{"Truth", true, RegistryStatus::kFileNotFound, -1},
                      DefaultCase{"Text", "12", RegistryStatus::kFileNotFound, 12},
                      DefaultCase{"OutOfRange", 40000, RegistryStatus::kArithmeticOverflow,
                                  kUntouched},
                      DefaultCase{"TextNotANumber", "x", RegistryStatus::kInvalidData, kUntouched}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsStore, AMissingKeyOrValueKeepsTheDefault) {
    std::int16_t target = kUntouched;
    EXPECT_EQ(read("Data Size", "D", 1, target), RegistryStatus::kFileNotFound);
    EXPECT_EQ(target, 1);
    // A read of a missing value leaves no hive file behind.
    EXPECT_FALSE(m_folder.hiveExists());

    // As at start-up: writing "Path" creates the whole key, the reads then find no values.
    ASSERT_EQ(write(SettingName::kPath, "S", "/opt/trovelight"), 0);
    EXPECT_EQ(read(SettingName::kComparisonType, "D", 4, target), RegistryStatus::kFileNotFound);
    EXPECT_EQ(target, 4);
    // The single write created each parent key as a section line of its own, not only the leaf
    // key.
    for (const char* key : {"Software", "Software\\Quillmoor", "Software\\Quillmoor\\Trovelight"}) {
        EXPECT_NE(m_folder.hiveText().find("[HKEY_CURRENT_USER\\" + std::string(key) + "]\n"),
                  std::string::npos)
            << key;
    }
}

TEST_F(SettingsStore, AnUnknownTypeLetterCreatesTheKeyAndStoresNothing) {
    // The unknown letter X still returns 0 and creates the key, which the open below finds, but no
    // "Value" line is written.
    EXPECT_EQ(write("Value", "X", 5), 0);
    EXPECT_EQ(m_folder.hiveText().find("\"Value\""), std::string::npos);
    RegistryHandle key = 0;
    EXPECT_EQ(m_registry.openKey(RootKey::kCurrentUser, kSettingsKey, KeyAccess::kQueryValue, key),
              0);
}

struct RootCase {
    const char* name;
    const char* rootName;
    RegistryHandle handle;
};

// No fixture, since GetRootKey is called without a store.
class RootName : public ::testing::TestWithParam<RootCase> {};

TEST_P(RootName, ResolvesToItsPredefinedKey) {
    EXPECT_EQ(modRegistry::GetRootKey(GetParam().rootName), GetParam().handle);
}

// The short names match in any letter case. The full HKEY_ name, HKPD, the empty string and a name
// with a leading space all map to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RootName,
    ::testing::Values(RootCase{"CurrentUser", "HKCU", RootKey::kCurrentUser},
                      RootCase{"LocalMachine", "HKLM", RootKey::kLocalMachine},
                      RootCase{"Users", "HKU", RootKey::kUsers},
                      RootCase{"DynData", "HKDD", RootKey::kDynData},
                      RootCase{"CurrentConfig", "HKCC", RootKey::kCurrentConfig},
                      RootCase{"ClassesRoot", "HKCR", RootKey::kClassesRoot},
                      RootCase{"LowerCase", "hkcu", RootKey::kCurrentUser},
                      RootCase{"MixedCase", "hKlM", RootKey::kLocalMachine},
                      RootCase{"FullName", "HKEY_CURRENT_USER", 0},
                      RootCase{"PerformanceData", "HKPD", 0}, RootCase{"Empty", "", 0},
                      RootCase{"Padded", " HKCU", 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsStore, AnUnknownRootIsRefusedWithoutTouchingTheRegistry) {
    std::int16_t target = kUntouched;
    // "settings.ini" is no root name, so both calls return kUnknownRootName.
    EXPECT_EQ(m_store.ReadRegistryValue("settings.ini", kSettingsKey, "Data Size", "D", 3, target),
              kUnknownRootName);
    // Even this read stores its default first.
    EXPECT_EQ(target, 3) << "the default is stored first";
    EXPECT_EQ(m_store.WriteRegistryValue("settings.ini", kSettingsKey, "Data Size", "D", 3),
              kUnknownRootName);
    // No trovelight folder appears beside the hive.
    EXPECT_FALSE(std::filesystem::exists(m_folder.folder() / "trovelight"));
}

// Only HKCU is backed by the hive here. The other roots, lower-case "hku" included, read as
// missing with the default stored, refuse writes with kAccessDenied, and create no hive.
TEST_F(SettingsStore, OtherRootsFindNothingAndRefuseWrites) {
    for (const char* root : {"HKLM", "hku", "HKDD", "HKCC", "HKCR"}) {
        SCOPED_TRACE(root);
        std::int16_t target = kUntouched;
        EXPECT_EQ(m_store.ReadRegistryValue(root, kSettingsKey, "Data Size", "D", 3, target),
                  RegistryStatus::kFileNotFound);
        EXPECT_EQ(target, 3);
        EXPECT_EQ(m_store.WriteRegistryValue(root, kSettingsKey, "Data Size", "D", 3),
                  RegistryStatus::kAccessDenied);
    }
    EXPECT_FALSE(m_folder.hiveExists());
}

TEST_F(SettingsStore, ACorruptHiveGivesDefaultsAndTheNextWriteMendsIt) {
    // The section header lacks its closing bracket, so the dword under it is not found.
    m_folder.writeHive("REGEDIT4\n[HKEY_CURRENT_USER\\Software\n\"Data Size\"=dword:00000002\n");
    std::int16_t target = kUntouched;
    EXPECT_EQ(read(SettingName::kDataSize, "D", 1, target), RegistryStatus::kFileNotFound);
    EXPECT_EQ(target, 1);
    ASSERT_EQ(write(SettingName::kDataSize, "D", 3), 0);
    EXPECT_EQ(read(SettingName::kDataSize, "D", 1, target), 0);
    EXPECT_EQ(target, 3);
    // After the write of 3 succeeds, the rewritten hive parses as a whole.
    EXPECT_TRUE(parseRegistryExport(m_folder.hiveText()));
}

struct BadLineCase {
    const char* name;
    const char* line;
    // Whether the line ends the file, as a crash in the middle of a write leaves it.
    bool last;
};

class OneBadLine : public SettingsStore, public ::testing::WithParamInterface<BadLineCase> {};

// A line that cannot be read costs only its own setting; the file as it was found is kept
// aside for the user, and the file now holds the settings that were read.
TEST_P(OneBadLine, CostsOnlyItsOwnValue) {
    // Path and Comparison Type come before the bad line; Main Window X follows it unless the case
    // puts the bad line last.
    const std::string text =
        std::string(
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillmoor\\Trovelight\\1.0]\n"
            "\"Path\"=\"/opt/trovelight\"\n"
            "\"Comparison Type\"=dword:00000002\n") +
        GetParam().line + (GetParam().last ? "" : "\n\"Main Window X\"=dword:00000960\n");
    m_folder.writeHive(text);

    std::int16_t dataSize = kUntouched;
    // The bad line is the one for Data Size, so only that setting reads as missing, with fallback
    // 1.
    EXPECT_EQ(read(SettingName::kDataSize, "D", 1, dataSize), RegistryStatus::kFileNotFound);
    EXPECT_EQ(dataSize, 1);
    std::int16_t comparison = kUntouched;
    EXPECT_EQ(read(SettingName::kComparisonType, "D", 4, comparison), 0);
    EXPECT_EQ(comparison, 2);
    std::string path;
    EXPECT_EQ(
        m_store.ReadRegistryValue(kSettingsRoot, kSettingsKey, SettingName::kPath, "S", "", path),
        0);
    EXPECT_EQ(path, "/opt/trovelight");
    if (!GetParam().last) {
        std::int16_t x = kUntouched;
        EXPECT_EQ(read(SettingName::kMainWindowX, "D", 0, x), 0);
        // dword 00000960 is 2400.
        EXPECT_EQ(x, 2400);
    }

    const auto files = m_folder.filesBesideHive();
    // Three files sit beside the hive. The test expects the copy kept aside at index 1, named with
    // the prefix registry.reg.corrupt-, and holding the text as found, byte for byte.
    ASSERT_EQ(files.size(), 3u);
    ASSERT_TRUE(files[1].starts_with("registry.reg.corrupt-")) << files[1];
    const auto kept = testing::readAll((m_folder.hivePath().parent_path() / files[1]).string());
    EXPECT_EQ(std::string(kept.begin(), kept.end()), text);
    const auto now = parseRegistryExport(m_folder.hiveText());
    ASSERT_TRUE(now);
    // Zero skipped lines: the rewritten hive holds no unreadable line.
    EXPECT_EQ(now->skippedLines, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneBadLine,
                         ::testing::Values(BadLineCase{"DeletionMark", "\"Data Size\"=-", false},
                                           BadLineCase{"DwordOfNineDigits",
                                                       "\"Data Size\"=dword:000000002", false},
                                           BadLineCase{"CutByACrash", "\"Data Size\"=dwo", true},
                                           BadLineCase{"CutInTheName", "\"Data Si", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// Every setting read from a hive of many values, as start-up reads them one call at a time;
// reading once grew with the square of the number of values, and parsed the file anew for each
// call.
TEST_F(SettingsStore, EverySettingIsReadFromAHiveOfManyValues) {
    // With 12 settings the spacing is 300000 / 12 = 25000. Setting i follows "Value i*25000" and
    // holds i, so the twelfth follows Value 275000 with dword:0000000b.
    constexpr std::size_t kValues = 300000;
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillmoor\\Trovelight\\1.0]\n";
    const std::array settings{
        SettingName::kDataSize,       SettingName::kComparisonType, SettingName::kCompareTo,
        SettingName::kDataType,       SettingName::kShowAddressAs,  SettingName::kShowValuesAs,
        SettingName::kMainWindowX,    SettingName::kMainWindowY,    SettingName::kOptionsWindowX,
        SettingName::kOptionsWindowY, SettingName::kAboutWindowX,   SettingName::kAboutWindowY};
    // The settings are spread through the values, each holding its place among them.
    constexpr std::size_t kSpacing = kValues / settings.size();
    for (std::size_t n = 0; n < kValues; ++n) {
        text += "\"Value " + std::to_string(n) + "\"=dword:0000002a\n";
        if (n % kSpacing == 0) {
            char data[16];
            // %08zx gives the index as eight hex digits, the form of a dword line. n / kSpacing is
            // at most 11 because n stays below 300000.
            std::snprintf(data, sizeof data, "dword:%08zx", n / kSpacing);
            text.append("\"").append(settings[n / kSpacing]).append("\"=").append(data) += '\n';
        }
    }
    // The name is written "PATH" but read below as SettingName::kPath, and "Value 299999" is read
    // as "value 299999". Both reads are expected to succeed, so names match whatever their letter
    // case.
    m_folder.writeHive(text + "\"PATH\"=\"/opt/trovelight\"\n");

    // One call per setting, as start-up makes them.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        std::int16_t target = kUntouched;
        EXPECT_EQ(read(settings[i], "D", 0, target), 0) << settings[i];
        EXPECT_EQ(target, static_cast<std::int16_t>(i)) << settings[i];
    }
    std::string path;
    EXPECT_EQ(
        m_store.ReadRegistryValue(kSettingsRoot, kSettingsKey, SettingName::kPath, "S", "", path),
        0);
    EXPECT_EQ(path, "/opt/trovelight");
    std::int16_t last = kUntouched;
    EXPECT_EQ(read("value " + std::to_string(kValues - 1), "D", 0, last), 0);
    EXPECT_EQ(last, 42);
}

// Two copies of the program closing at the same moment: each rewrites the hive many times while
// the other does. Neither may lose the other's values or leave a file that cannot be read.
TEST_F(SettingsStore, TwoProcessesWritingAtOnceKeepBothValues) {
    constexpr int kWrites = 50;
    std::array<pid_t, 2> writers{};
    for (std::size_t i = 0; i < writers.size(); ++i) {
        // Each child builds its own Registry and store on the same hive path, so the two share
        // only the files on disk.
        writers[i] = ::fork();
        ASSERT_GE(writers[i], 0);
        if (writers[i] == 0) {
            Registry registry(m_folder.hivePath());
            modRegistry store(registry);
            const std::string name = "Writer " + std::to_string(i);
            // Each child writes its own value and "Shared" with n from 1 to 50, so "Shared" ends
            // at 50 whichever child writes last.
            for (int n = 1; n <= kWrites; ++n) {
                if (store.WriteRegistryValue("HKCU", kSettingsKey, name, "D", n) != 0 ||
                    store.WriteRegistryValue("HKCU", kSettingsKey, "Shared", "D", n) != 0) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
    }
    for (const pid_t writer : writers) {
        int status = 0;
        // Waits for both children, so the checks below see the hive only after every write has
        // ended.
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    EXPECT_TRUE(parseRegistryExport(m_folder.hiveText()));
    // Exactly the hive and its lock file.
    EXPECT_EQ(m_folder.filesBesideHive(),
              (std::vector<std::string>{"registry.reg", "registry.reg.lock"}))
        << "no broken file was kept aside and no temporary file was left";
    for (const char* name : {"Writer 0", "Writer 1", "Shared"}) {
        std::int16_t target = kUntouched;
        EXPECT_EQ(read(name, "D", 0, target), 0) << name;
        EXPECT_EQ(target, kWrites) << name;
    }
}

}  // namespace
}  // namespace trovelight
