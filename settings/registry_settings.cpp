// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "settings/registry_settings.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"

namespace trovelight {
namespace {

// In the order they are tested.
constexpr std::array kRootNames{
    std::pair<std::string_view, RegistryHandle>{"HKCU", RootKey::kCurrentUser},
    std::pair<std::string_view, RegistryHandle>{"HKLM", RootKey::kLocalMachine},
    std::pair<std::string_view, RegistryHandle>{"HKU", RootKey::kUsers},
    std::pair<std::string_view, RegistryHandle>{"HKDD", RootKey::kDynData},
    std::pair<std::string_view, RegistryHandle>{"HKCC", RootKey::kCurrentConfig},
    std::pair<std::string_view, RegistryHandle>{"HKCR", RootKey::kClassesRoot},
};

// The four readings of a type letter; Other covers every letter but S, B and D, and makes a read
// keep its default and a write store nothing.
enum class TypeLetter { Text, Truth, Number, Other };

// Each letter is matched ignoring case, so "s" counts as Text; anything not matched becomes Other.
TypeLetter typeLetter(std::string_view type) {
    if (equalsIgnoringCase(type, "S")) {
        return TypeLetter::Text;
    }
    if (equalsIgnoringCase(type, "B")) {
        return TypeLetter::Truth;
    }
    return equalsIgnoringCase(type, "D") ? TypeLetter::Number : TypeLetter::Other;
}

// Converts through toInt16 and assigns only on success, so a failed conversion leaves whatever the
// target already held; the conversion status is passed back unchanged.
[[nodiscard]] std::int32_t store(const RegistryArgument& value, std::int16_t& target) {
    std::int16_t number = 0;
    const std::int32_t status = value.toInt16(number);
    if (status == RegistryStatus::kSuccess) {
        target = number;
    }
    return status;
}

// A text target takes any value through toText, so this store cannot fail.
[[nodiscard]] std::int32_t store(const RegistryArgument& value, std::string& target) {
    target = value.toText();
    return RegistryStatus::kSuccess;
}

// The outcome of one read: the registry status, and a value only when one was obtained. A success
// with no value means the caller keeps its default.
struct Delivered {
    std::int32_t status = RegistryStatus::kSuccess;
    std::optional<RegistryArgument> value;
};

Delivered readText(const Registry& registry, RegistryHandle key, std::string_view valueName) {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // The first query only asks how many bytes the value holds, its NUL included.
    std::int32_t status = registry.queryValue(key, valueName, type, {}, size);
    // Any other status ends the read with no value, success included, so the caller keeps its
    // default.
    if (status != RegistryStatus::kMoreData) {
        return {status, std::nullopt};
    }
    // The filler bytes are overwritten by the second query. The size used afterwards is the one
    // that query reports back, and its last byte is dropped as the terminator: a stored "abc"
    // reports 4 bytes and yields the 3-character text.
    std::vector<std::uint8_t> buffer(size, ' ');
    status = registry.queryValue(key, valueName, type, buffer, size);
    // A reported size of 0 is refused here so that size - 1 below cannot wrap around.
    if (status != RegistryStatus::kSuccess || size < 1) {
        return {status, std::nullopt};
    }
    return {status, RegistryArgument(std::string(buffer.begin(), buffer.begin() + size - 1))};
}

// The bytes stored are taken as the requested type whatever type the registry reports, as long
// as they fit; bytes the value does not fill stay zero.
template <std::size_t kLength>
std::optional<std::array<std::uint8_t, kLength>> readFixed(const Registry& registry,
                                                           RegistryHandle key,
                                                           std::string_view valueName,
                                                           std::int32_t& status) {
    std::array<std::uint8_t, kLength> buffer{};
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // The status reaches the caller through the reference, so readByType records it in its
    // Delivered even when no bytes come back.
    status = registry.queryValue(key, valueName, type, buffer, size);
    if (status != RegistryStatus::kSuccess) {
        return std::nullopt;
    }
    return buffer;
}

// Every branch but Text starts from a Delivered whose status is success, so the Other letter
// returns success with no value and queries nothing.
Delivered readByType(const Registry& registry, RegistryHandle key, std::string_view valueName,
                     TypeLetter type) {
    Delivered delivered;
    switch (type) {
        case TypeLetter::Text:
            return readText(registry, key, valueName);
        case TypeLetter::Truth:
            if (const auto bytes = readFixed<2>(registry, key, valueName, delivered.status)) {
                // True when either of the two bytes is non-zero: 00 01 reads as true, 00 00 as
                // false.
                delivered.value = RegistryArgument(((*bytes)[0] | (*bytes)[1]) != 0);
            }
            break;
        case TypeLetter::Number:
            if (const auto bytes = readFixed<4>(registry, key, valueName, delivered.status)) {
                // Little-endian assembly. The top byte is widened to unsigned before its shift so
                // that the shift is done in an unsigned type rather than in int. Bytes FE FF FF FF
                // give 0xFFFFFFFE, which the cast turns into -2.
                const std::uint32_t word = (*bytes)[0] | (*bytes)[1] << 8 | (*bytes)[2] << 16 |
                                           static_cast<std::uint32_t>((*bytes)[3]) << 24;
                delivered.value = RegistryArgument(static_cast<std::int32_t>(word));
            }
            break;
        case TypeLetter::Other:
            break;
    }
    return delivered;
}

// What a write stores: the conversion status, the registry type to write with, and the bytes. With
// no registry type, nothing is written.
struct Encoded {
    std::int32_t status = RegistryStatus::kSuccess;
    std::optional<std::uint32_t> registryType;
    std::vector<std::uint8_t> data;
};

Encoded encodeByType(const RegistryArgument& value, TypeLetter type) {
    Encoded encoded;
    switch (type) {
        case TypeLetter::Text: {
            const std::string text = value.toText();
            encoded.registryType = RegistryType::kSz;
            encoded.data.assign(text.begin(), text.end());
            // The terminating NUL is stored as part of the data, which matches readText dropping
            // the last byte it reads.
            encoded.data.push_back(0);
            break;
        }
        case TypeLetter::Truth: {
            bool truth = false;
            // A failed toTruth still fills the data, but WriteRegistryValue writes nothing unless
            // this status is success; the same holds for toInt16 below.
            encoded.status = value.toTruth(truth);
            encoded.registryType = RegistryType::kBinary;
            // Both bytes carry the same value: true is FF FF, false is 00 00.
            encoded.data.assign(2, truth ? 0xFF : 0x00);
            break;
        }
        case TypeLetter::Number: {
            std::int16_t number = 0;
            encoded.status = value.toInt16(number);
            // Sign-extends the 16-bit number before splitting it into bytes, lowest first: -2
            // becomes 0xFFFFFFFE and is stored as FE FF FF FF, while 300 is stored as 2C 01 00 00.
            const auto word = static_cast<std::uint32_t>(static_cast<std::int32_t>(number));
            encoded.registryType = RegistryType::kDword;
            encoded.data = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                            static_cast<std::uint8_t>(word >> 16),
                            static_cast<std::uint8_t>(word >> 24)};
            break;
        }
        case TypeLetter::Other:
            break;
    }
    return encoded;
}

}  // namespace

// Scans kRootNames in order, ignoring case, and returns the first match. 0 marks an unknown name,
// which read and WriteRegistryValue check before opening any key.
RegistryHandle modRegistry::GetRootKey(std::string_view rootName) {
    for (const auto& [name, handle] : kRootNames) {
        if (equalsIgnoringCase(rootName, name)) {
            return handle;
        }
    }
    return 0;
}

template <typename Target>
std::int32_t modRegistry::read(std::string_view rootName, std::string_view keyPath,
                               std::string_view valueName, std::string_view type,
                               const RegistryArgument& defaultValue, Target& target) {
    // The default is stored first, so every later failure leaves the target at the default, an
    // unknown root or a missing value included. A default the target cannot hold returns at once,
    // without touching the registry.
    std::int32_t status = store(defaultValue, target);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    const RegistryHandle root = GetRootKey(rootName);
    if (root == 0) {
        return kUnknownRootName;
    }
    RegistryHandle key = 0;
    // Opened for querying only. On failure no key is held, so this return skips closeKey.
    status = m_registry.openKey(root, keyPath, KeyAccess::kQueryValue, key);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    const Delivered delivered = readByType(m_registry, key, valueName, typeLetter(type));
    status = delivered.status;
    // A success without a value keeps the default. A value that fails to convert into the target
    // keeps it too, because store assigns only on success.
    if (status == RegistryStatus::kSuccess && delivered.value) {
        status = store(*delivered.value, target);
    }
    // The key is closed whatever the read gave. The first failing status wins, and the close
    // status is returned only when everything before it succeeded.
    const std::int32_t closed = m_registry.closeKey(key);
    return status != RegistryStatus::kSuccess ? status : closed;
}

// Both overloads share the template read; only the store overload chosen for the target differs.
std::int32_t modRegistry::ReadRegistryValue(std::string_view rootName, std::string_view keyPath,
                                            std::string_view valueName, std::string_view type,
                                            const RegistryArgument& defaultValue,
                                            std::int16_t& target) {
    return read(rootName, keyPath, valueName, type, defaultValue, target);
}

std::int32_t modRegistry::ReadRegistryValue(std::string_view rootName, std::string_view keyPath,
                                            std::string_view valueName, std::string_view type,
                                            const RegistryArgument& defaultValue,
                                            std::string& target) {
    return read(rootName, keyPath, valueName, type, defaultValue, target);
}

std::int32_t modRegistry::WriteRegistryValue(std::string_view rootName, std::string_view keyPath,
                                             std::string_view valueName, std::string_view type,
                                             const RegistryArgument& value) {
    const RegistryHandle root = GetRootKey(rootName);
    if (root == 0) {
        return kUnknownRootName;
    }
    // Unlike read, the value is not checked before the key is opened: createKey runs first, so the
    // key exists afterwards even when the value cannot be encoded or the letter is Other.
    RegistryHandle key = 0;
    std::int32_t status =
        m_registry.createKey(root, keyPath, KeyAccess::kSetValue | KeyAccess::kCreateSubKey, key);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    const Encoded encoded = encodeByType(value, typeLetter(type));
    status = encoded.status;
    // Writes only when encoding succeeded and gave a registry type; a failed conversion returns
    // its status and setValue is never called.
    if (status == RegistryStatus::kSuccess && encoded.registryType) {
        status = m_registry.setValue(key, valueName, *encoded.registryType, encoded.data);
    }
    // Same precedence as in read: the close status surfaces only after a successful write.
    const std::int32_t closed = m_registry.closeKey(key);
    return status != RegistryStatus::kSuccess ? status : closed;
}

}  // namespace trovelight
