// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "settings/registry_argument.h"

namespace trovelight {

// Where the program keeps its settings.
inline constexpr std::string_view kSettingsRoot = "HKCU";
inline constexpr std::string_view kSettingsKey = "Software\\Quillmoor\\Trovelight\\1.0";

// The names of the values under kSettingsKey.
namespace SettingName {
inline constexpr std::string_view kPath = "Path";
inline constexpr std::string_view kDataSize = "Data Size";
inline constexpr std::string_view kComparisonType = "Comparison Type";
inline constexpr std::string_view kCompareTo = "Compare to";
inline constexpr std::string_view kDataType = "Data type";
inline constexpr std::string_view kShowAddressAs = "Show address as";
inline constexpr std::string_view kShowValuesAs = "Show values as";
inline constexpr std::string_view kMainWindowX = "Main Window X";
inline constexpr std::string_view kMainWindowY = "Main Window Y";
inline constexpr std::string_view kOptionsWindowX = "Options Window X";
inline constexpr std::string_view kOptionsWindowY = "Options Window Y";
inline constexpr std::string_view kAboutWindowX = "About Window X";
inline constexpr std::string_view kAboutWindowY = "About Window Y";
}  // namespace SettingName

// Returned for a root name that GetRootKey does not know.
inline constexpr std::int32_t kUnknownRootName = 99;

// The settings store: reads and writes one typed value at a time under a key of the registry.
// A root is named "HKCU", "HKLM", "HKU", "HKDD", "HKCC" or "HKCR"; the type letter is "S"
// (a text, REG_SZ), "B" (a truth value, 2 bytes of REG_BINARY) or "D" (a 16-bit signed number,
// sign-extended into a REG_DWORD); both in any case. Any other letter reads or writes nothing
// and succeeds. Each call opens the key, handles one value and closes it again.
//
// Every call returns a status: 0 for success, kUnknownRootName, or the registry's result code
// (2 for a missing key or value, 234 for a stored value too long for its type, 534 for a number
// outside -32768..32767, 13 for a text that is not a number). Callers may ignore it: a failed
// read leaves the target at the default, a failed write leaves the stored value as it was.
class modRegistry {
public:
    explicit modRegistry(Registry& registry) : m_registry(registry) {}

    // The predefined key of a root name, 0 for an unknown name.
    static RegistryHandle GetRootKey(std::string_view rootName);

    // Stores the default into the target first, then the value read, converted to the target:
    // a 16-bit number, or a text. A default the target cannot hold leaves it unchanged, and
    // nothing is read.
    [[nodiscard]] std::int32_t ReadRegistryValue(std::string_view rootName,
                                                 std::string_view keyPath,
                                                 std::string_view valueName, std::string_view type,
                                                 const RegistryArgument& defaultValue,
                                                 std::int16_t& target);
    [[nodiscard]] std::int32_t ReadRegistryValue(std::string_view rootName,
                                                 std::string_view keyPath,
                                                 std::string_view valueName, std::string_view type,
                                                 const RegistryArgument& defaultValue,
                                                 std::string& target);
    // Writes one value, creating the key and every missing key above it. A number that does not
    // round into -32768..32767 is not written with "D".
    [[nodiscard]] std::int32_t WriteRegistryValue(std::string_view rootName,
                                                  std::string_view keyPath,
                                                  std::string_view valueName, std::string_view type,
                                                  const RegistryArgument& value);

private:
    template <typename Target>
    [[nodiscard]] std::int32_t read(std::string_view rootName, std::string_view keyPath,
                                    std::string_view valueName, std::string_view type,
                                    const RegistryArgument& defaultValue, Target& target);

    Registry& m_registry;
};

}  // namespace trovelight
