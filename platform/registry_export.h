// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry_hive.h"

namespace trovelight {

// The current user's hive as the text of a Windows registry export (REGEDIT4), in UTF-8:
//
//     REGEDIT4
//
//     [HKEY_CURRENT_USER\Software\Quillmoor]
//     "Name"="text with \\ and \" escaped"
//     "Number"=dword:0000002a
//     "Flag"=hex:ff,ff
//     @="the key's default value"
//
// Values of other types, and texts the quoted form cannot carry, are written as hex(type):
// bytes. Every key gets its own section, the root included.
std::string formatRegistryExport(const RegistryHive& hive);

struct ParsedRegistryExport {
    RegistryHive hive;
    // Lines that could not be read and were left out, a line continued with a backslash counting
    // once. A section that cannot be read (another root, a line cut short) leaves out the values
    // below it too, as they have no key to go to.
    std::size_t skippedLines = 0;
};

// Reads an export as regedit writes it or a person might edit it: the header "REGEDIT4" (or
// that of version 5.00), blank lines, ";" comments, blanks around names, "=" and data, any case
// in the root and type names, hex lines continued with a trailing backslash, CR LF line ends.
// Sections must name the current user's hive. A line that cannot be read (a typing mistake, a
// line cut short by a crash) costs only what it holds: the lines around it are read as usual.
// None when the text does not begin as an export: a file that is not one at all.
[[nodiscard]] std::optional<ParsedRegistryExport> parseRegistryExport(std::string_view text);

}  // namespace trovelight
