// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry_export.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_types.h"

namespace trovelight {
namespace {

// The raw bytes of a text with no terminating zero, as a text value holds when it is unterminated.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Adds the trailing zero that a text value is expected to end with.
std::vector<std::uint8_t> nulTerminated(std::string_view text) {
    auto data = bytes(text);
    data.push_back(0);
    return data;
}

// The hive a text holds when every line of it can be read.
std::optional<RegistryHive> wholeHive(std::string_view text) {
    auto parsed = parseRegistryExport(text);
    // Any line that could not be read counts as failure, so comparing with this result fails
    // whenever the parser dropped part of the text.
    if (!parsed || parsed->skippedLines != 0) {
        return std::nullopt;
    }
    return std::move(parsed->hive);
}

TEST(RegistryExport, WritesEveryKeyAndEachTypeInItsForm) {
    RegistryHive hive;
    // Only two keys are created, but the output below also lists the root and every parent key.
    // Keys are written in name order, so "Another" comes before "Quillmoor".
    hive.createKey("Software\\Quillmoor\\Trovelight\\1.0");
    hive.createKey("Software\\Another");
    const std::string key = "Software\\Quillmoor\\Trovelight\\1.0";
    hive.setValue(key, "Path", RegistryType::kSz, nulTerminated("C:\\Games \"Q\""));
    // DWORD data is stored low byte first: 2a 00 00 00 is written as dword:0000002a, and 88 ff ff
    // ff as ffffff88.
    hive.setValue(key, "Data Size", RegistryType::kDword, {0x2a, 0, 0, 0});
    hive.setValue(key, "Negative", RegistryType::kDword, {0x88, 0xff, 0xff, 0xff});
    hive.setValue(key, "Flag", RegistryType::kBinary, {0xff, 0xff});
    hive.setValue(key, "Nothing", RegistryType::kBinary, {});
    // The empty value name is written as @.
    hive.setValue(key, "", RegistryType::kSz, nulTerminated("default"));
    // These values cannot be written as a quoted string or a dword, so they fall back to hex(type)
    // and keep their exact bytes. That covers a newline, a missing terminator, a DWORD of 2 bytes,
    // type 2, and the byte e9, which is not valid UTF-8.
    hive.setValue(key, "Two lines", RegistryType::kSz, nulTerminated("a\nb"));
    hive.setValue(key, "Unterminated", RegistryType::kSz, bytes("ab"));
    hive.setValue(key, "Short word", RegistryType::kDword, {1, 2});
    hive.setValue(key, "Expandable", 2, nulTerminated("%HOME%"));
    hive.setValue(key, "Große", RegistryType::kSz, nulTerminated("Straße"));
    hive.setValue(key, "Latin-1", RegistryType::kSz, {0xe9, 0});

    // Inside quotes, backslashes and quotes are escaped with a backslash, and every key section
    // ends with a blank line.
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
    // Reading the output back with no line skipped must give the same hive, type for type.
    EXPECT_EQ(wholeHive(formatRegistryExport(hive)), hive);
}

TEST(RegistryExport, ReadsAHandWrittenFile) {
    // Besides regular lines, the file has a byte-order mark, a comment line and CRLF endings. It
    // also has spaces around brackets and around "=", a lower-case root and upper-case type names,
    // and a hex list continued after a trailing backslash. The same key appears again in other
    // case.
    const auto hive = wholeHive(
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
    // Keys and value names are looked up regardless of case, so upper-case spellings find them.
    const std::string key = "SOFTWARE\\QUILLMOOR\\TROVELIGHT\\1.0";
    ASSERT_TRUE(hive->hasKey("Software\\Quillmoor"));
    const RegistryValue* size = hive->findValue(key, "DATA SIZE");
    ASSERT_NE(size, nullptr);
    // The second section sets "data size" to 3. The data changes, but the name keeps its first
    // spelling.
    EXPECT_EQ(size->name, "Data Size") << "a later section updates the value and keeps its name";
    EXPECT_EQ(size->data, (std::vector<std::uint8_t>{3, 0, 0, 0}));
    EXPECT_EQ(hive->findValue(key, "Path")->data, nulTerminated("C:\\x"));
    EXPECT_EQ(hive->findValue(key, "Long")->data, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // HEX(B) gives type 0xB, which is 11.
    EXPECT_EQ(hive->findValue(key, "Typed")->type, 11u);
    EXPECT_EQ(hive->findValue(key, "")->data, nulTerminated("d"));
    // keys() begins with the root, stored under the empty name.
    EXPECT_EQ(hive->keys().begin()->first, "");
    EXPECT_EQ(std::next(hive->keys().begin())->first, "Software")
        << "a key keeps the spelling it was first given";
}

TEST(RegistryExport, AcceptsTheVersion5HeaderAndAnEmptyHive) {
    // A header alone is enough. "REGEDIT4" with no line end gives an empty hive.
    EXPECT_TRUE(wholeHive("Windows Registry Editor Version 5.00\n\n"));
    EXPECT_EQ(wholeHive("REGEDIT4"), RegistryHive());
}

struct RejectedCase {
    const char* name;
    const char* text;
};

class RejectedExport : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedExport, IsNotAHive) {
    // Unlike a bad value line, text without a header is not counted as a skipped line: the parse
    // fails as a whole.
    EXPECT_FALSE(parseRegistryExport(GetParam().text));
}

// The last argument names each instance after its case, so a failure shows which text was
// accepted.
INSTANTIATE_TEST_SUITE_P(Cases, RejectedExport,
                         ::testing::Values(RejectedCase{"Empty", ""},
                                           RejectedCase{"OnlyAComment", "; REGEDIT4\n"},
                                           RejectedCase{"NoHeader", "[HKEY_CURRENT_USER]\n"},
                                           RejectedCase{"HeaderCutShort", "REGED"},
                                           RejectedCase{"Garbage", "\x01\x02\xff garbage"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct BadLineCase {
    const char* name;
    const char* line;
};

// A line that cannot be read between two that can: only its own value is lost.
class BadValueLine : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadValueLine, IsLeftOutAndTheLinesAroundItAreRead) {
    constexpr std::string_view kSection = "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n";
    constexpr std::string_view kBefore = "\"Before\"=dword:00000001\n";
    constexpr std::string_view kAfter = "\"After\"=dword:00000002\n";
    // The bad line sits between two good ones. Exactly one line may be skipped, and the hive must
    // equal the one read from the text without it.
    const auto parsed = parseRegistryExport(std::string(kSection) + std::string(kBefore) +
                                            GetParam().line + "\n" + std::string(kAfter));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->skippedLines, 1u);
    EXPECT_EQ(parsed->hive,
              wholeHive(std::string(kSection) + std::string(kBefore) + std::string(kAfter)));
}

// "BadRepeatOfAGoodValue" names "Before" again, in other case, with unreadable data, so "Before"
// must keep its value of 1. A second header counts as a bad line too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadValueLine,
    ::testing::Values(BadLineCase{"DeletionMark", "\"Data Size\"=-"},
                      BadLineCase{"DwordOfNineDigits", "\"Data Size\"=dword:000000002"},
                      BadLineCase{"CutInTheName", "\"Data Si"},
                      BadLineCase{"CutAfterTheEquals", "\"Data Size\"="},
                      BadLineCase{"CutInTheType", "\"Data Size\"=dwo"},
                      BadLineCase{"BadRepeatOfAGoodValue", "\"before\"=dword:x"},
                      BadLineCase{"NameWithoutQuotes", "Data Size=dword:00000002"},
                      BadLineCase{"UnknownEscape", "\"a\"=\"C:\\x\""},
                      BadLineCase{"UnterminatedText", "\"a\"=\"text"},
                      BadLineCase{"TextThenMore", "\"a\"=\"t\" x"},
                      BadLineCase{"NoEquals", "\"a\" \"t\""},
                      BadLineCase{"DwordNotHex", "\"a\"=dword:12g"},
                      BadLineCase{"HexByteTooWide", "\"a\"=hex:123"},
                      BadLineCase{"HexMissingByte", "\"a\"=hex:01,,02"},
                      BadLineCase{"HexTypeEmpty", "\"a\"=hex():01"},
                      BadLineCase{"UnknownData", "\"a\"=qword:1"},
                      BadLineCase{"ControlCharacterInName", "\"a\tb\"=dword:00000001"},
                      BadLineCase{"HeaderAgain", "REGEDIT4"}),
    [](const auto& row) { return std::string(row.param.name); });

struct DamagedCase {
    const char* name;
    const char* text;
    // What the text reads as, written whole.
    const char* readsAs;
    std::size_t skippedLines;
};

// A section that cannot be read leaves out itself and the values below it, which have no key to
// go to; the next good section is read again.
class DamagedExport : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedExport, KeepsWhatCanBePlaced) {
    // The header is put in front of each case, so every case tests only what follows it.
    const auto parsed = parseRegistryExport(std::string("REGEDIT4\n") + GetParam().text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->skippedLines, GetParam().skippedLines);
    // The hive must be exactly the one read from readsAs, and skippedLines counts the lines left
    // out.
    EXPECT_EQ(parsed->hive, wholeHive(std::string("REGEDIT4\n") + GetParam().readsAs));
}

// In "OtherRoot", a section under another root is skipped together with both its values: 3 lines.
// In "DeletionSection", the deletion mark and the value under it make 2. An unclosed section
// header loses the value under it as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedExport,
    ::testing::Values(
        DamagedCase{"ValueBeforeSection", "\"a\"=\"b\"\n[HKEY_CURRENT_USER]\n\"c\"=\"d\"\n",
                    "[HKEY_CURRENT_USER]\n\"c\"=\"d\"\n", 1},
        DamagedCase{"OtherRoot",
                    "[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=\"b\"\n@=\"c\"\n"
                    "[HKEY_CURRENT_USER\\Software]\n\"d\"=\"e\"\n",
                    "[HKEY_CURRENT_USER\\Software]\n\"d\"=\"e\"\n", 3},
        DamagedCase{"AbbreviatedRoot", "[HKCU\\Software]\n[HKEY_CURRENT_USER\\A]\n",
                    "[HKEY_CURRENT_USER\\A]\n", 1},
        DamagedCase{"DeletionSection",
                    "[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n[-HKEY_CURRENT_USER\\A]\n\"c\"=\"d\"\n",
                    "[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n", 2},
        DamagedCase{"UnclosedSection", "[HKEY_CURRENT_USER\\Software\n\"a\"=\"b\"\n", "", 2},
        DamagedCase{"EmptyKeyName", "[HKEY_CURRENT_USER\\a\\\\b]\n", "", 1},
        DamagedCase{"CutInASection", "[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n[HKEY_CURRENT_USER\\So",
                    "[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n", 1},
        // The continued line takes in the next, which is lost with it.
        DamagedCase{"CutInAContinuedList",
                    "[HKEY_CURRENT_USER]\n\"a\"=hex:01,02,\\\n\"b\"=\"c\"\n@=\"d\"\n",
                    "[HKEY_CURRENT_USER]\n@=\"d\"\n", 1}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace trovelight
