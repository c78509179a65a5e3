// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/hive_folder.h"

namespace trovelight {
namespace {

using testing::HiveFolder;

// Access bits are combined with OR; this mask lets a handle read values, write values and create
// subkeys.
constexpr std::uint32_t kReadWrite =
    KeyAccess::kQueryValue | KeyAccess::kSetValue | KeyAccess::kCreateSubKey;

class RegistryTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; on failure the handle returned stays 0.
    RegistryHandle create(std::string_view path, std::uint32_t access = kReadWrite) {
        RegistryHandle key = 0;
        EXPECT_EQ(m_registry.createKey(RootKey::kCurrentUser, path, access, key), 0);
        return key;
    }

    HiveFolder m_folder;
    // m_registry is built after m_folder, following declaration order, so the hive path it gets
    // already exists.
    Registry m_registry{m_folder.hivePath()};
};

TEST_F(RegistryTest, CreatingAKeyCreatesTheKeysAboveIt) {
    RegistryHandle key = 0;
    // Before anything is created, opening a key fails with kFileNotFound.
    EXPECT_EQ(m_registry.openKey(RootKey::kCurrentUser, "Software", KeyAccess::kQueryValue, key),
              RegistryStatus::kFileNotFound);
    EXPECT_FALSE(m_folder.hiveExists()) << "a read creates no file";

    // One create of a four-level path makes every key above it; the handle is closed at once.
    EXPECT_EQ(m_registry.closeKey(create("Software\\Quillmoor\\Trovelight\\1.0")), 0);
    for (const char* path :
         {"", "Software", "software\\QUILLMOOR", "Software\\Quillmoor\\Trovelight\\1.0"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(m_registry.openKey(RootKey::kCurrentUser, path, KeyAccess::kQueryValue, key), 0);
        EXPECT_EQ(m_registry.closeKey(key), 0);
    }
    // Only the created path exists: a sibling under Software still fails.
    EXPECT_EQ(
        m_registry.openKey(RootKey::kCurrentUser, "Software\\Other", KeyAccess::kQueryValue, key),
        RegistryStatus::kFileNotFound);
}

TEST_F(RegistryTest, KeysOpenBelowAnOpenKey) {
    const RegistryHandle software = create("Software");
    RegistryHandle key = 0;
    // A handle can serve as the parent in place of a root key, for creating and, below, for
    // opening.
    ASSERT_EQ(m_registry.createKey(software, "Quillmoor", kReadWrite, key), 0);
    ASSERT_EQ(m_registry.setValue(key, "Name", RegistryType::kBinary, std::vector<std::uint8_t>{7}),
              0);
    EXPECT_EQ(m_registry.closeKey(key), 0);
    // Both the key name and the value name below are matched without regard to case.
    ASSERT_EQ(m_registry.openKey(software, "quillmoor", KeyAccess::kQueryValue, key), 0);
    std::array<std::uint8_t, 1> data{};
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    EXPECT_EQ(m_registry.queryValue(key, "name", type, data, size), 0);
    EXPECT_EQ(data[0], 7);
}

TEST_F(RegistryTest, QueryGivesTypeAndLengthAndCopiesOnlyWhatFits) {
    const RegistryHandle key = create("Software");
    const std::vector<std::uint8_t> stored{'1', '2', 0};
    ASSERT_EQ(m_registry.setValue(key, "Text", RegistryType::kSz, stored), 0);

    std::array<std::uint8_t, 2> small{9, 9};
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // A two-byte buffer for the three stored bytes: the call reports kMoreData with the type and
    // full size of 3, and the buffer keeps its 9s, so nothing is copied in part.
    EXPECT_EQ(m_registry.queryValue(key, "Text", type, small, size), RegistryStatus::kMoreData);
    EXPECT_EQ(type, RegistryType::kSz);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(small, (std::array<std::uint8_t, 2>{9, 9}));

    std::array<std::uint8_t, 4> large{};
    // With room to spare, all three bytes are copied, size stays 3 and the fourth byte keeps its
    // 0.
    EXPECT_EQ(m_registry.queryValue(key, "TEXT", type, large, size), 0);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(large, (std::array<std::uint8_t, 4>{'1', '2', 0, 0}));

    EXPECT_EQ(m_registry.queryValue(key, "Missing", type, large, size),
              RegistryStatus::kFileNotFound);
}

TEST_F(RegistryTest, ANameKeepsItsFirstSpelling) {
    const RegistryHandle key = create("Software\\Quillmoor");
    // The second create spells the existing keys differently and adds New below them.
    EXPECT_EQ(m_registry.closeKey(create("SOFTWARE\\quillmoor\\New")), 0);
    ASSERT_EQ(m_registry.setValue(key, "Data Size", RegistryType::kDword,
                                  std::vector<std::uint8_t>{1, 0, 0, 0}),
              0);
    // The second set matches the first name without regard to case, so it replaces the value, 2
    // over 1, under the name as first written.
    ASSERT_EQ(m_registry.setValue(key, "DATA SIZE", RegistryType::kDword,
                                  std::vector<std::uint8_t>{2, 0, 0, 0}),
              0);
    // Each key keeps its first spelling, and sections follow parent before child, each ended by a
    // blank line.
    EXPECT_EQ(m_folder.hiveText(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmoor]\n\"Data Size\"=dword:00000002\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmoor\\New]\n\n");
}

TEST_F(RegistryTest, TwoRegistriesOnOneFileSeeEachOthersChanges) {
    // A second Registry over the same file, as another process would use it.
    Registry other(m_folder.hivePath());
    const RegistryHandle key = create("Software");
    RegistryHandle otherKey = 0;
    ASSERT_EQ(other.openKey(RootKey::kCurrentUser, "Software", kReadWrite, otherKey), 0);
    ASSERT_EQ(other.setValue(otherKey, "A", RegistryType::kBinary, std::vector<std::uint8_t>{1}),
              0);
    // Each write goes through the file: B is added without losing A, and each object then reads
    // the other's value.
    ASSERT_EQ(m_registry.setValue(key, "B", RegistryType::kBinary, std::vector<std::uint8_t>{2}),
              0);

    std::array<std::uint8_t, 1> data{};
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    EXPECT_EQ(m_registry.queryValue(key, "A", type, data, size), 0);
    EXPECT_EQ(other.queryValue(otherKey, "B", type, data, size), 0);
    // data holds the last query's byte, which is B's value.
    EXPECT_EQ(data[0], 2);
}

TEST_F(RegistryTest, HandlesAreCheckedForAccessAndValidity) {
    const std::vector<std::uint8_t> data{1};
    std::array<std::uint8_t, 1> buffer{};
    std::uint32_t type = 0;
    std::uint32_t size = 0;

    // Handles to the same key carry their own access: this one may only read.
    const RegistryHandle readOnly = create("Software", KeyAccess::kQueryValue);
    EXPECT_EQ(m_registry.setValue(readOnly, "A", RegistryType::kBinary, data),
              RegistryStatus::kAccessDenied);
    RegistryHandle key = 0;
    EXPECT_EQ(m_registry.createKey(readOnly, "Below", kReadWrite, key),
              RegistryStatus::kAccessDenied);

    // This one may only write, so its own query is refused.
    const RegistryHandle writeOnly = create("Software", KeyAccess::kSetValue);
    ASSERT_EQ(m_registry.setValue(writeOnly, "A", RegistryType::kBinary, data), 0);
    EXPECT_EQ(m_registry.queryValue(writeOnly, "A", type, buffer, size),
              RegistryStatus::kAccessDenied);

    EXPECT_EQ(m_registry.closeKey(writeOnly), 0);
    // A closed handle is no longer known: closing it again or writing through it fails, as do 0
    // and a number never given out.
    EXPECT_EQ(m_registry.closeKey(writeOnly), RegistryStatus::kInvalidHandle);
    EXPECT_EQ(m_registry.setValue(writeOnly, "A", RegistryType::kBinary, data),
              RegistryStatus::kInvalidHandle);
    EXPECT_EQ(m_registry.queryValue(0, "A", type, buffer, size), RegistryStatus::kInvalidHandle);
    EXPECT_EQ(m_registry.openKey(12345, "", KeyAccess::kQueryValue, key),
              RegistryStatus::kInvalidHandle);
}

TEST_F(RegistryTest, AValueNameTheFileCannotCarryIsRefused) {
    const RegistryHandle key = create("Software");
    // A newline, a tab or the third name make the value name unusable in the file, and each is
    // refused.
    for (const char* name : {"two\nlines", "tab\there", "\xff"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(
            m_registry.setValue(key, name, RegistryType::kBinary, std::vector<std::uint8_t>{}),
            RegistryStatus::kInvalidParameter);
    }
}

TEST_F(RegistryTest, ABadKeyPathIsRefused) {
    // A leading separator, an empty part between two separators, a trailing separator, a newline,
    // or a separator alone: create and open refuse each the same way.
    for (const char* path : {"\\Software", "Software\\\\Quillmoor", "Software\\", "a\nb", "\\"}) {
        SCOPED_TRACE(path);
        RegistryHandle key = 0;
        EXPECT_EQ(m_registry.createKey(RootKey::kCurrentUser, path, kReadWrite, key),
                  RegistryStatus::kBadPathname);
        EXPECT_EQ(m_registry.openKey(RootKey::kCurrentUser, path, kReadWrite, key),
                  RegistryStatus::kBadPathname);
    }
    // Refused paths never create the file.
    EXPECT_FALSE(m_folder.hiveExists());
}

TEST_F(RegistryTest, OtherRootsHoldNothingAndRefuseWrites) {
    // Only the current user's root has content: reads under the others find nothing and writes are
    // refused.
    for (const RegistryHandle root :
         {RootKey::kClassesRoot, RootKey::kLocalMachine, RootKey::kUsers, RootKey::kPerformanceData,
          RootKey::kCurrentConfig, RootKey::kDynData}) {
        SCOPED_TRACE(root);
        RegistryHandle key = 0;
        EXPECT_EQ(m_registry.openKey(root, "Software", KeyAccess::kQueryValue, key),
                  RegistryStatus::kFileNotFound);
        EXPECT_EQ(m_registry.createKey(root, "Software", kReadWrite, key),
                  RegistryStatus::kAccessDenied);
        std::array<std::uint8_t, 1> buffer{};
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        EXPECT_EQ(m_registry.queryValue(root, "A", type, buffer, size),
                  RegistryStatus::kFileNotFound);
        EXPECT_EQ(
            m_registry.setValue(root, "A", RegistryType::kBinary, std::vector<std::uint8_t>{}),
            RegistryStatus::kAccessDenied);
    }
    EXPECT_FALSE(m_folder.hiveExists());
}

TEST_F(RegistryTest, AKeyRemovedFromTheFileBehindAnOpenHandleIsReported) {
    const RegistryHandle key = create("Software\\Quillmoor");
    // The file is replaced by the header alone while the handle is still open.
    m_folder.writeHive("REGEDIT4\n");
    std::array<std::uint8_t, 1> buffer{};
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // The handle stays valid but its key is gone from the file, so reads and writes report
    // kKeyDeleted rather than an invalid handle.
    EXPECT_EQ(m_registry.queryValue(key, "A", type, buffer, size), RegistryStatus::kKeyDeleted);
    EXPECT_EQ(m_registry.setValue(key, "A", RegistryType::kBinary, std::vector<std::uint8_t>{}),
              RegistryStatus::kKeyDeleted);
}

}  // namespace
}  // namespace trovelight
