// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/registry_hive.h"

namespace trovelight {

// The file that keeps the current user's hive between runs, shared by every running copy of
// the program. Changes are made under an advisory lock on a file beside it ("<file>.lock"):
// each change reads the file afresh, so no copy loses another's changes, and writes it
// crash-safely, so a reader sees either the old or the new file whole. A file that cannot be
// parsed is moved aside as "<file>.corrupt-<date>-<time>", and the hive starts empty.
class RegistryHiveFile {
public:
    explicit RegistryHiveFile(std::filesystem::path path);

    // The hive as the file holds it now; empty when there is no file yet. Returns a Windows
    // result code.
    std::int32_t load(RegistryHive& hive) const;
    // Lets `change` edit the hive as the file holds it and writes the result if it differs.
    // Returns the first failure, or what `change` returned (nothing is written unless 0).
    std::int32_t update(const std::function<std::int32_t(RegistryHive&)>& change) const;

private:
    std::int32_t readLocked(RegistryHive& hive) const;

    std::filesystem::path m_path;
    std::filesystem::path m_lockPath;
};

// Where the hive lives: "trovelight/registry.reg" under the configuration folder, which is
// `configHome` (XDG_CONFIG_HOME) when it is an absolute path, else "<home>/.config".
std::filesystem::path registryHivePath(std::string_view configHome, std::string_view home);
// The same from this process's environment; the user's home from the password database when
// HOME is unset.
std::filesystem::path defaultRegistryHivePath();

}  // namespace trovelight
