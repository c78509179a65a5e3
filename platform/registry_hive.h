// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The values of one key, in the order they were first set, as Windows lists them. A value is
// found by its name without a look at the others, so that reading a key of many values takes
// time in proportion to their number.
class RegistryKeyValues {
public:
    const std::vector<RegistryValue>& values() const { return m_values; }
    const RegistryValue* find(std::string_view name) const;
    // Replaces or adds a value; a replaced value keeps its spelling.
    void set(std::string_view name, std::uint32_t type, std::vector<std::uint8_t> data);

    friend bool operator==(const RegistryKeyValues& a, const RegistryKeyValues& b) {
        return a.m_values == b.m_values;
    }

private:
    std::vector<RegistryValue> m_values;
    // Where each name is in m_values, by the name in ASCII upper case.
    std::unordered_map<std::string, std::size_t> m_places;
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
