// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace trovelight::testing {

// A small file system of its own, mounted over a temporary folder while it lives, so that a
// test can fill it up or make it read-only: unlike permissions, that binds the super-user too.
// Mounting needs the right to mount; without it mounted() is false and the test skips.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes);
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    ~SmallTmpfs();

    bool mounted() const { return m_mounted; }
    const std::filesystem::path& path() const { return m_folder.path(); }
    std::string file(const std::string& name) const { return m_folder.file(name); }

    // Takes every free byte with a file of its own.
    void fill() const;
    void makeReadOnly() const;
    // The names in the file system's top folder, sorted.
    std::vector<std::string> names() const;

private:
    TemporaryFolder m_folder;
    bool m_mounted = false;
};

}  // namespace trovelight::testing
