// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry_hive_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/registry_types.h"
#include "support/hive_folder.h"

namespace trovelight {
namespace {

using testing::HiveFolder;

std::int32_t setFlag(RegistryHive& hive) {
    hive.createKey("Software");
    hive.setValue("Software", "Flag", RegistryType::kBinary, {1});
    return RegistryStatus::kSuccess;
}

struct CorruptCase {
    const char* name;
    const char* text;
};

class CorruptHive : public ::testing::TestWithParam<CorruptCase> {
protected:
    HiveFolder m_folder;
    RegistryHiveFile m_file{m_folder.hivePath()};
};

TEST_P(CorruptHive, IsKeptAsideAndTheHiveStartsEmpty) {
    m_folder.writeHive(GetParam().text);
    RegistryHive hive;
    hive.createKey("Stale");
    EXPECT_EQ(m_file.load(hive), RegistryStatus::kSuccess);
    EXPECT_EQ(hive, RegistryHive());

    const auto files = m_folder.filesBesideHive();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].starts_with("registry.reg.corrupt-")) << files[0];
    EXPECT_EQ(files[1], "registry.reg.lock");
    const auto kept = m_folder.hivePath().parent_path() / files[0];
    EXPECT_EQ(
        testing::readAll(kept.string()),
        std::vector<std::uint8_t>(GetParam().text, GetParam().text + std::strlen(GetParam().text)));

    ASSERT_EQ(m_file.update(setFlag), RegistryStatus::kSuccess);
    EXPECT_EQ(
        m_folder.hiveText(),
        "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\"Flag\"=hex:01\n\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptHive,
    ::testing::Values(CorruptCase{"Garbage",
                                  "\x7f"
                                  "ELF\x01\x02"},
                      CorruptCase{"Empty", ""},
                      CorruptCase{"CutShort", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Soft"},
                      CorruptCase{"BadValue", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=dword:x\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RegistryHiveFile, AChangeFindsACorruptFileAndKeepsItAside) {
    const HiveFolder folder;
    const RegistryHiveFile file(folder.hivePath());
    folder.writeHive("not a hive");
    ASSERT_EQ(file.update(setFlag), RegistryStatus::kSuccess);
    folder.writeHive("still not a hive");
    ASSERT_EQ(file.update(setFlag), RegistryStatus::kSuccess);

    const auto files = folder.filesBesideHive();
    EXPECT_EQ(std::ranges::count_if(files,
                                    [](const std::string& name) {
                                        return name.starts_with("registry.reg.corrupt-");
                                    }),
              2)
        << "each broken file is kept under its own name";
    RegistryHive hive;
    ASSERT_EQ(file.load(hive), RegistryStatus::kSuccess);
    EXPECT_NE(hive.findValue("Software", "Flag"), nullptr);
}

TEST(RegistryHiveFile, WritesOnlyWhatChanges) {
    const HiveFolder folder;
    const RegistryHiveFile file(folder.hivePath());
    EXPECT_EQ(file.update([](RegistryHive& hive) {
        hive.createKey("");
        return RegistryStatus::kSuccess;
    }),
              RegistryStatus::kSuccess);
    EXPECT_FALSE(folder.hiveExists());
    EXPECT_EQ(file.update([](RegistryHive& hive) {
        setFlag(hive);
        return RegistryStatus::kKeyDeleted;
    }),
              RegistryStatus::kKeyDeleted);
    EXPECT_FALSE(folder.hiveExists()) << "a failed change is not written";
}

TEST(RegistryHiveFile, AFileThatCannotBeReadIsNotReplaced) {
    const HiveFolder folder;
    std::filesystem::create_directories(folder.hivePath());
    const RegistryHiveFile file(folder.hivePath());
    RegistryHive hive;
    EXPECT_NE(file.load(hive), RegistryStatus::kSuccess);
    EXPECT_NE(file.update(setFlag), RegistryStatus::kSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(folder.hivePath()));
}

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
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        ::setenv(name, value, 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(RegistryHiveFile, DefaultLocationComesFromTheEnvironment) {
    {
        const ScopedEnvironment configHome("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(defaultRegistryHivePath(), "/somewhere/config/trovelight/registry.reg");
    }
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", "");
    const ScopedEnvironment home("HOME", "/home/player");
    EXPECT_EQ(defaultRegistryHivePath(), "/home/player/.config/trovelight/registry.reg");
}

}  // namespace
}  // namespace trovelight
