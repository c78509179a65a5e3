// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/chm_file.h"

#include <chm_lib.h>

namespace trovelight {
namespace {

// These are the codes of the #SYSTEM entries that parseChmSystem keeps; an entry with any other
// code is skipped by its length.
constexpr std::uint16_t kDefaultTopicCode = 2;
constexpr std::uint16_t kTitleCode = 3;
constexpr std::size_t kVersionBytes = 4;
constexpr std::size_t kEntryHeaderBytes = 4;
// No page or picture of a help file comes near this; a larger length is a damaged file.
constexpr LONGUINT64 kLargestObject = 64U << 20U;

// A little-endian 16-bit read: the bytes 0x34 then 0x12 give 0x1234. The caller makes sure that at
// + 1 lies inside the span.
std::uint16_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8U));
}

// A text entry ends at its first NUL, or with the entry.
std::string entryText(std::span<const std::uint8_t> entry) {
    std::string text(entry.begin(), entry.end());
    return text.substr(0, text.find('\0'));
}

}  // namespace

ChmSystem parseChmSystem(std::span<const std::uint8_t> record) {
    ChmSystem system;
    // The version is skipped unread. A record shorter than the version plus one entry header gives
    // an empty ChmSystem.
    std::size_t at = kVersionBytes;
    while (at + kEntryHeaderBytes <= record.size()) {
        const std::uint16_t code = word(record, at);
        const std::size_t length = word(record, at + 2);
        at += kEntryHeaderBytes;
        // The length is compared with the bytes left, which cannot overflow because the header
        // check keeps at no greater than the size. A length that runs past the end stops the
        // parse, and the entries found so far are kept.
        if (length > record.size() - at) {
            break;
        }
        const std::span<const std::uint8_t> entry = record.subspan(at, length);
        if (code == kDefaultTopicCode) {
            system.defaultTopic = entryText(entry);
            // A topic "index.html" becomes "/index.html", the form that read takes. A later code-2
            // entry overwrites an earlier one.
            if (!system.defaultTopic.empty() && system.defaultTopic.front() != '/') {
                system.defaultTopic.insert(0, 1, '/');
            }
        } else if (code == kTitleCode) {
            system.title = entryText(entry);
        }
        at += length;
    }
    return system;
}

void ChmFile::Close::operator()(chmFile* file) const {
    chm_close(file);
}

std::optional<ChmFile> ChmFile::open(const std::filesystem::path& path) {
    // chmlib takes any path, a folder included, and fails late on it.
    std::error_code error;
    // If is_regular_file fails, for example because the folder may not be looked into, the file
    // also counts as not a help file.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    chmFile* handle = chm_open(path.c_str());
    if (handle == nullptr) {
        return std::nullopt;
    }
    ChmFile file(handle);
    // A file without a readable #SYSTEM record still opens, with an empty title and default topic.
    if (const auto record = file.read("/#SYSTEM")) {
        file.m_system = parseChmSystem(
            std::span(reinterpret_cast<const std::uint8_t*>(record->data()), record->size()));
    }
    return file;
}

std::optional<std::string> ChmFile::read(std::string_view objectPath) const {
    const std::string path(objectPath);
    chmUnitInfo unit{};
    if (chm_resolve_object(m_file.get(), path.c_str(), &unit) != CHM_RESOLVE_SUCCESS ||
        unit.length > kLargestObject) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    const LONGINT64 got =
        chm_retrieve_object(m_file.get(), &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                            static_cast<LONGINT64>(unit.length));
    // A short retrieve returns nothing rather than part of an object.
    if (got != static_cast<LONGINT64>(unit.length)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace trovelight
