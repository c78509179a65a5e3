// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace trovelight {

// Key paths inside the current user's hive: names joined by backslashes, "" for the hive's root.
// Names compare without regard to ASCII case, as Windows compares them, but keep the case they
// were created with.

// Well-formed UTF-8 without control characters: what the export text can carry in quotes, and
// so what a key or value name may hold.
bool isPrintableText(std::string_view text);
// A path of non-empty printable names; "" is the root.
bool isValidKeyPath(std::string_view path);

// Orders key paths name by name, so that a key's subkeys follow it directly.
struct KeyPathLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct RegistryValue {
    // "" is the key's default value.
    std::string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

struct RegistryKeyValues {
    // In the order they were first set, as Windows lists them.
    std::vector<RegistryValue> values;

    friend bool operator==(const RegistryKeyValues&, const RegistryKeyValues&) = default;
};

// The keys and values of the current user's hive, in memory. The root key always exists.
class RegistryHive {
public:
    using Keys = std::map<std::string, RegistryKeyValues, KeyPathLess>;

    RegistryHive();

    bool hasKey(std::string_view path) const;
    // Creates the key and every missing key above it; a key that exists keeps its spelling.
    void createKey(std::string_view path);
    // The value, or none when the key or the value does not exist.
    const RegistryValue* findValue(std::string_view keyPath, std::string_view name) const;
    // Replaces or adds a value of an existing key; a replaced value keeps its spelling.
    void setValue(std::string_view keyPath, std::string_view name, std::uint32_t type,
                  std::vector<std::uint8_t> data);

    const Keys& keys() const { return m_keys; }

    friend bool operator==(const RegistryHive&, const RegistryHive&) = default;

private:
    Keys m_keys;
};

}  // namespace trovelight
