// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/chm_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trovelight::testing {
namespace {

struct Entry {
    std::uint16_t code;
    std::string bytes;
};

// A #SYSTEM record: the version, then each entry's code, length and bytes.
std::vector<std::uint8_t> systemRecord(const std::vector<Entry>& entries) {
    // A record opens with the four version bytes 3,0,0,0. Each entry's code and length follow low
    // byte first, and the length keeps only its low 16 bits: code 2 with "index.html\0" (11 bytes)
    // writes 02 00 0B 00 and then the 11 bytes.
    std::vector<std::uint8_t> record{3, 0, 0, 0};
    for (const Entry& entry : entries) {
        record.push_back(static_cast<std::uint8_t>(entry.code));
        record.push_back(static_cast<std::uint8_t>(entry.code >> 8U));
        record.push_back(static_cast<std::uint8_t>(entry.bytes.size()));
        record.push_back(static_cast<std::uint8_t>(entry.bytes.size() >> 8U));
        record.insert(record.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return record;
}

TEST(ChmSystemTest, FindsTheDefaultTopicAndTitleAmongOtherEntries) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> record;
        std::string topic;
        std::string title;
    };
    using namespace std::string_literals;
    // The second entry says it holds 11 bytes ("index.html\0"). Cutting the last 4 leaves only 7
    // of them, so that entry runs past the end of the record. The title entry before it is still
    // whole, and the case expects it to be read.
    std::vector<std::uint8_t> cut = systemRecord({{3, "Title\0"s}, {2, "index.html\0"s}});
    cut.resize(cut.size() - 4);
    // A topic that does not start with "/" gets one put in front of it. A topic with no
    // terminating zero is read to the end of its entry. An entry holding only a zero gives an
    // empty topic, the same as having no entry at all.
    const Case cases[] = {
        {"both", systemRecord({{9, "HHA 4.74\0"s}, {2, "index.html\0"s}, {3, "Help\0"s}}),
         "/index.html", "Help"},
        {"rooted topic", systemRecord({{2, "/a/b.html\0"s}}), "/a/b.html", ""},
        {"no terminator", systemRecord({{2, "page.htm"s}}), "/page.htm", ""},
        {"no topic", systemRecord({{3, "Help\0"s}}), "", "Help"},
        {"empty topic", systemRecord({{2, "\0"s}}), "", ""},
        {"entry past the end", cut, "", "Title"},
        {"version only", {3, 0, 0, 0}, "", ""},
        {"shorter than the version", {3, 0}, "", ""},
    };
    for (const Case& expected : cases) {
        // Names the failing case in the test output, since every case shares the same
        // expectations.
        SCOPED_TRACE(expected.name);
        const ChmSystem system = parseChmSystem(expected.record);
        EXPECT_EQ(system.defaultTopic, expected.topic);
        EXPECT_EQ(system.title, expected.title);
    }
}

TEST(ChmFileTest, ReadsTheBuiltHelpFile) {
    // TROVELIGHT_HELP_FILE is the path to the help file built with the program. The test reads the
    // default topic from its #SYSTEM data, and expects nullopt for a page the file does not hold.
    const auto file = ChmFile::open(TROVELIGHT_HELP_FILE);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->system().defaultTopic, "/index.html");
    EXPECT_EQ(file->system().title, "Trovelight Help");
    const auto page = file->read(file->system().defaultTopic);
    ASSERT_TRUE(page.has_value());
    EXPECT_THAT(*page, ::testing::HasSubstr("<title>Trovelight Help</title>"));
    EXPECT_EQ(file->read("/no-such-page.html"), std::nullopt);
}

}  // namespace
}  // namespace trovelight::testing
