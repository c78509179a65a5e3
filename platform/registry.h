// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/registry_hive_file.h"
#include "platform/registry_types.h"

namespace trovelight {

// The registry calls the settings store makes, in place of the Windows registry: open, query,
// create, set and close a key. Every call returns a Windows result code (RegistryStatus).
//
// Only the current user's hive exists, kept in a file (see RegistryHiveFile). The other
// predefined roots hold nothing: opening a key or reading below them finds nothing (2), creating
// or writing is refused (5). A key handle is a predefined root or a number from openKey or
// createKey, valid until closeKey. Every call reads the file afresh, and every change rewrites
// it, so running copies of the program see each other's changes; only the parsing of bytes that
// did not change since the last call is saved, so reading every setting parses the file once.
//
// Key paths are names joined by backslashes, "" meaning the parent key itself. Key and value
// names compare without regard to ASCII case and keep the case they were created with; "" names
// a key's default value.
class Registry {
public:
    explicit Registry(std::filesystem::path hiveFile);

    // `access` is a combination of KeyAccess rights, checked by the calls on the new handle.
    [[nodiscard]] std::int32_t openKey(RegistryHandle parent, std::string_view subKey,
                                       std::uint32_t access, RegistryHandle& key);
    // Opens the key, creating it and every missing key above it.
    [[nodiscard]] std::int32_t createKey(RegistryHandle parent, std::string_view subKey,
                                         std::uint32_t access, RegistryHandle& key);
    // Gives the value's type and length in bytes and, when they fit, copies its bytes to the
    // start of `data`; a value longer than `data` gives 234 and leaves `data` alone.
    [[nodiscard]] std::int32_t queryValue(RegistryHandle key, std::string_view name,
                                          std::uint32_t& type, std::span<std::uint8_t> data,
                                          std::uint32_t& size) const;
    [[nodiscard]] std::int32_t setValue(RegistryHandle key, std::string_view name,
                                        std::uint32_t type, std::span<const std::uint8_t> data);
    [[nodiscard]] std::int32_t closeKey(RegistryHandle key);

private:
    struct OpenKey {
        std::string path;
        std::uint32_t access;
    };

    // The key behind a handle: 0 for the current user's hive, `otherRoot` for another
    // predefined root, 6 for a handle that is not open.
    [[nodiscard]] std::int32_t resolve(RegistryHandle handle, std::int32_t otherRoot,
                                       OpenKey& key) const;
    RegistryHandle addHandle(OpenKey key);

    RegistryHiveFile m_file;
    std::map<RegistryHandle, OpenKey> m_openKeys;
    RegistryHandle m_nextHandle = 1;
};

}  // namespace trovelight
