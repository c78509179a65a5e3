// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry_hive.h"

namespace trovelight {

// The file that keeps the current user's hive between runs, shared by every running copy of
// the program. Changes are made under an advisory lock on a file beside it ("<file>.lock"):
// each change reads the file afresh, so no copy loses another's changes, and writes it
// crash-safely, so a reader sees either the old or the new file whole.
//
// A file that does not begin as a hive is moved aside as "<file>.corrupt-<date>-<time>", and the
// hive starts empty. A hive with lines that cannot be read is kept aside under such a name as it
// was found, and is then rewritten with what could be read, so a bad line costs only its own
// value. Until the copy is kept, nothing is written over the file.
//
// Every read reads the file, but bytes that were parsed before are not parsed again: asking for
// many values of a large hive costs one parse. Not for use by two threads at once.
class RegistryHiveFile {
public:
    // A parsed hive: the same one is given for as long as the file holds the bytes it was
    // parsed from.
    using ParsedHive = std::shared_ptr<const RegistryHive>;

    explicit RegistryHiveFile(std::filesystem::path path);

    // The hive as the file holds it now; empty when there is no file yet. What a damaged file
    // holds is given even when no copy of it could be kept. Returns a Windows result code.
    std::int32_t load(ParsedHive& hive) const;
    // Lets `change` edit the hive as the file holds it and writes the result if it differs.
    // Returns the first failure, or what `change` returned (nothing is written unless 0).
    std::int32_t update(const std::function<std::int32_t(RegistryHive&)>& change) const;

private:
    enum class Condition { Whole, Damaged, NotAHive };
    struct Found {
        ParsedHive hive;
        Condition condition = Condition::Whole;
        // The bytes of a damaged file, to keep.
        std::string text;
    };

    std::int32_t read(Found& found) const;
    // Under the lock: reads the file and sets a damaged or foreign one right.
    std::int32_t readLocked(Found& found) const;
    std::int32_t write(RegistryHive hive) const;

    std::filesystem::path m_path;
    std::filesystem::path m_lockPath;
    // The bytes last parsed or written, and what they hold.
    mutable std::string m_parsedText;
    mutable ParsedHive m_parsed;
    mutable Condition m_parsedCondition = Condition::Whole;
};

// Where the hive lives: "trovelight/registry.reg" under the configuration folder, which is
// `configHome` (XDG_CONFIG_HOME) when it is an absolute path, else "<home>/.config".
std::filesystem::path registryHivePath(std::string_view configHome, std::string_view home);
// The same from this process's environment; the user's home from the password database when
// HOME is unset.
std::filesystem::path defaultRegistryHivePath();

}  // namespace trovelight
