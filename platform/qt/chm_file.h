// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct chmFile;

namespace trovelight {

// What a help file's #SYSTEM record says about the file as a whole.
struct ChmSystem {
    // The page shown first, as a path inside the file ("/index.html"); empty when none is named.
    std::string defaultTopic;
    std::string title;
};

// Reads the #SYSTEM record: a 4-byte version, then entries of a 16-bit code, a 16-bit length
// and that many bytes, all little-endian. A damaged entry ends the reading.
ChmSystem parseChmSystem(std::span<const std::uint8_t> record);

// A compiled HTML help file, read with chmlib. Paths inside it start with "/".
class ChmFile {
public:
    // None when the file is missing, unreadable or not a help file.
    static std::optional<ChmFile> open(const std::filesystem::path& path);

    // The bytes of a page or picture; none when the file holds no such object.
    std::optional<std::string> read(std::string_view objectPath) const;
    const ChmSystem& system() const { return m_system; }

private:
    struct Close {
        void operator()(chmFile* file) const;
    };

    explicit ChmFile(chmFile* file) : m_file(file) {}

    std::unique_ptr<chmFile, Close> m_file;
    ChmSystem m_system;
};

}  // namespace trovelight
