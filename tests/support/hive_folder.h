// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/temporary_folder.h"

namespace trovelight::testing {

// A temporary configuration folder with the hive file's place in it, as the program lays it out.
class HiveFolder {
public:
    const std::filesystem::path& folder() const { return m_folder.path(); }
    std::filesystem::path hivePath() const {
        return m_folder.path() / "trovelight" / "registry.reg";
    }

    bool hiveExists() const { return std::filesystem::exists(hivePath()); }
    std::string hiveText() const {
        std::ifstream in(hivePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeHive(std::string_view text) const {
        std::filesystem::create_directories(hivePath().parent_path());
        std::ofstream(hivePath(), std::ios::binary) << text;
    }
    // The names of the files beside the hive, sorted.
    std::vector<std::string> filesBesideHive() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(hivePath().parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    }

private:
    TemporaryFolder m_folder;
};

}  // namespace trovelight::testing
