// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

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

// Reads an export as regedit writes it or a person might edit it: the header "REGEDIT4" (or
// that of version 5.00), blank lines, ";" comments, blanks around names, "=" and data, any case
// in the root and type names, hex lines continued with a trailing backslash, CR LF line ends.
// Sections must name the current user's hive. None when the text is not such an export.
std::optional<RegistryHive> parseRegistryExport(std::string_view text);

}  // namespace trovelight
