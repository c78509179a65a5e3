// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry_hive.h"

#include <algorithm>

#include "platform/ascii_text.h"

namespace trovelight {
namespace {

constexpr char kSeparator = '\\';

// The separator sorts before every character a name can hold.
unsigned char pathOrder(char c) {
    // The separator maps to 0, below every byte a name can hold, and letters compare in upper
    // case. "A\B" therefore sorts before "A B", and "a" ties with "A".
    return c == kSeparator ? 0 : static_cast<unsigned char>(toUpperAscii(c));
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused.
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Upper-cases ASCII letters only and leaves other bytes as they are. It gives the key used in
// m_places.
std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), toUpperAscii);
    return upper;
}

}  // namespace

bool isPrintableText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses C0 control bytes and DEL. Bytes from 0x80 up are left to isUtf8.
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return isUtf8(text);
}

bool isValidKeyPath(std::string_view path) {
    while (!path.empty()) {
        const std::size_t end = std::min(path.find(kSeparator), path.size());
        const std::string_view name = path.substr(0, end);
        // Refuses an empty name, which covers a leading backslash and a doubled one. `end + 1 ==
        // path.size()` catches a trailing backslash: "A\" fails and "A\B" passes.
        if (name.empty() || !isPrintableText(name) || end + 1 == path.size()) {
            return false;
        }
        // When the last name has no separator, `end` equals the size, and the min keeps
        // remove_prefix in range.
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return true;
}

bool KeyPathLess::operator()(std::string_view a, std::string_view b) const {
    // A path sorts before the paths it is a prefix of, and the separator sorts lowest. That gives
    // "A" < "A\B" < "AB", so A's subkeys sit directly after A.
    return std::ranges::lexicographical_compare(
        a, b, [](char x, char y) { return pathOrder(x) < pathOrder(y); });
}

RegistryHive::RegistryHive() {
    // The root "" exists from the start, so keys and values can go below it without creating it.
    m_keys.emplace("", RegistryKeyValues{});
}

bool RegistryHive::hasKey(std::string_view path) const {
    return m_keys.find(path) != m_keys.end();
}

void RegistryHive::createKey(std::string_view path) {
    std::string spelled;
    std::size_t start = 0;
    // Walks the path name by name. Each step finds or adds the key below the spelling already
    // stored for its parent. If "software" exists, createKey("SOFTWARE\App") keeps "software" and
    // adds "software\App". An empty path adds nothing.
    while (start < path.size()) {
        const std::size_t end = std::min(path.find(kSeparator, start), path.size());
        std::string candidate = spelled.empty() ? std::string() : spelled + kSeparator;
        candidate += path.substr(start, end - start);
        // The new key hangs below its parent as the parent is spelled.
        const auto found = m_keys.find(candidate);
        spelled = found != m_keys.end()
                      ? found->first
                      : m_keys.emplace(candidate, RegistryKeyValues{}).first->first;
        start = end + 1;
    }
}

const RegistryValue* RegistryKeyValues::find(std::string_view name) const {
    const auto place = m_places.find(upperCase(name));
    // Indexes stay valid because set only ever appends to m_values.
    return place == m_places.end() ? nullptr : &m_values[place->second];
}

void RegistryKeyValues::set(std::string_view name, std::uint32_t type,
                            std::vector<std::uint8_t> data) {
    // The new index is m_values.size(), the position the push_back below fills. Setting "Color"
    // and then "COLOR" replaces the data while the name stays "Color".
    const auto [place, added] = m_places.try_emplace(upperCase(name), m_values.size());
    if (!added) {
        RegistryValue& value = m_values[place->second];
        value.type = type;
        value.data = std::move(data);
        return;
    }
    m_values.push_back(RegistryValue{std::string(name), type, std::move(data)});
}

const RegistryValue* RegistryHive::findValue(std::string_view keyPath,
                                             std::string_view name) const {
    const auto key = m_keys.find(keyPath);
    return key == m_keys.end() ? nullptr : key->second.find(name);
}

void RegistryHive::setValue(std::string_view keyPath, std::string_view name, std::uint32_t type,
                            std::vector<std::uint8_t> data) {
    // The key must exist, because the result of find is used unchecked. Callers check hasKey or
    // create the key first.
    m_keys.find(keyPath)->second.set(name, type, std::move(data));
}

}  // namespace trovelight
