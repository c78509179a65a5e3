// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry_types.h"

namespace trovelight {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> nulTerminated(std::string_view text) {
    auto data = bytes(text);
    data.push_back(0);
    return data;
}

TEST(RegistryExport, WritesEveryKeyAndEachTypeInItsForm) {
    RegistryHive hive;
    hive.createKey("Software\\Quillmoor\\Trovelight\\1.0");
    hive.createKey("Software\\Another");
    const std::string key = "Software\\Quillmoor\\Trovelight\\1.0";
    hive.setValue(key, "Path", RegistryType::kSz, nulTerminated("C:\\Games \"Q\""));
    hive.setValue(key, "Data Size", RegistryType::kDword, {0x2a, 0, 0, 0});
    hive.setValue(key, "Negative", RegistryType::kDword, {0x88, 0xff, 0xff, 0xff});
    hive.setValue(key, "Flag", RegistryType::kBinary, {0xff, 0xff});
    hive.setValue(key, "Nothing", RegistryType::kBinary, {});
    hive.setValue(key, "", RegistryType::kSz, nulTerminated("default"));
    hive.setValue(key, "Two lines", RegistryType::kSz, nulTerminated("a\nb"));
    hive.setValue(key, "Unterminated", RegistryType::kSz, bytes("ab"));
    hive.setValue(key, "Short word", RegistryType::kDword, {1, 2});
    hive.setValue(key, "Expandable", 2, nulTerminated("%HOME%"));
    hive.setValue(key, "Große", RegistryType::kSz, nulTerminated("Straße"));
    hive.setValue(key, "Latin-1", RegistryType::kSz, {0xe9, 0});

    EXPECT_EQ(formatRegistryExport(hive),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Another]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmoor]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Trovelight]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Trovelight\\1.0]\n"
              "\"Path\"=\"C:\\\\Games \\\"Q\\\"\"\n"
              "\"Data Size\"=dword:0000002a\n"
              "\"Negative\"=dword:ffffff88\n"
              "\"Flag\"=hex:ff,ff\n"
              "\"Nothing\"=hex:\n"
              "@=\"default\"\n"
              "\"Two lines\"=hex(1):61,0a,62,00\n"
              "\"Unterminated\"=hex(1):61,62\n"
              "\"Short word\"=hex(4):01,02\n"
              "\"Expandable\"=hex(2):25,48,4f,4d,45,25,00\n"
              "\"Große\"=\"Straße\"\n"
              "\"Latin-1\"=hex(1):e9,00\n"
              "\n");
    EXPECT_EQ(parseRegistryExport(formatRegistryExport(hive)), hive);
}

TEST(RegistryExport, ReadsAHandWrittenFile) {
    const auto hive = parseRegistryExport(
        "\xEF\xBB\xBF"
        "; settings edited by hand\r\n"
        "REGEDIT4\r\n"
        "\r\n"
        "  [hkey_current_user\\Software\\Quillmoor\\Trovelight\\1.0]  \r\n"
        "\"Data Size\" = DWORD:2\r\n"
        "  \"Path\"=\"C:\\\\x\"   \r\n"
        "\"Long\"=hex:01,02,\\\r\n"
        "    03 , 04\r\n"
        "\"Typed\"=HEX(B):01\n"
        "@ = \"d\"\n"
        "\n"
        "[HKEY_CURRENT_USER\\software\\quillmoor\\trovelight\\1.0]\n"
        "\"data size\"=dword:00000003\n");
    ASSERT_TRUE(hive);
    const std::string key = "SOFTWARE\\QUILLMOOR\\TROVELIGHT\\1.0";
    ASSERT_TRUE(hive->hasKey("Software\\Quillmoor"));
    const RegistryValue* size = hive->findValue(key, "DATA SIZE");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->name, "Data Size") << "a later section updates the value and keeps its name";
    EXPECT_EQ(size->data, (std::vector<std::uint8_t>{3, 0, 0, 0}));
    EXPECT_EQ(hive->findValue(key, "Path")->data, nulTerminated("C:\\x"));
    EXPECT_EQ(hive->findValue(key, "Long")->data, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(hive->findValue(key, "Typed")->type, 11u);
    EXPECT_EQ(hive->findValue(key, "")->data, nulTerminated("d"));
    EXPECT_EQ(hive->keys().begin()->first, "");
    EXPECT_EQ(std::next(hive->keys().begin())->first, "Software")
        << "a key keeps the spelling it was first given";
}

TEST(RegistryExport, AcceptsTheVersion5HeaderAndAnEmptyHive) {
    EXPECT_TRUE(parseRegistryExport("Windows Registry Editor Version 5.00\n\n"));
    EXPECT_EQ(parseRegistryExport("REGEDIT4"), RegistryHive());
}

struct RejectedCase {
    const char* name;
    const char* text;
};

class RejectedExport : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedExport, IsNotAHive) {
    EXPECT_FALSE(parseRegistryExport(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedExport,
    ::testing::Values(
        RejectedCase{"Empty", ""}, RejectedCase{"NoHeader", "[HKEY_CURRENT_USER]\n"},
        RejectedCase{"Garbage", "\x01\x02\xff garbage"},
        RejectedCase{"ValueBeforeSection", "REGEDIT4\n\"a\"=\"b\"\n"},
        RejectedCase{"OtherRoot", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n"},
        RejectedCase{"AbbreviatedRoot", "REGEDIT4\n[HKCU\\Software]\n"},
        RejectedCase{"DeletionSection", "REGEDIT4\n[-HKEY_CURRENT_USER\\Software]\n"},
        RejectedCase{"UnclosedSection", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\n"},
        RejectedCase{"EmptyKeyName", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n"},
        RejectedCase{"UnknownEscape", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=\"C:\\x\"\n"},
        RejectedCase{"UnterminatedText", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=\"text\n"},
        RejectedCase{"TextThenMore", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=\"t\" x\n"},
        RejectedCase{"NoEquals", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\" \"t\"\n"},
        RejectedCase{"DwordTooLong", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=dword:123456789\n"},
        RejectedCase{"DwordNotHex", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=dword:12g\n"},
        RejectedCase{"HexByteTooWide", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=hex:123\n"},
        RejectedCase{"HexMissingByte", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=hex:01,,02\n"},
        RejectedCase{"UnknownData", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=qword:1\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace trovelight
