// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry.h"

#include <algorithm>
#include <vector>

namespace trovelight {
namespace {

// The rights behind the predefined current-user handle: querying, setting and creating subkeys all
// work on it without opening a key first.
constexpr std::uint32_t kAllAccess =
    KeyAccess::kQueryValue | KeyAccess::kSetValue | KeyAccess::kCreateSubKey;

// A predefined root is any handle in the range from kClassesRoot to kDynData. Any other number has
// to be found in m_openKeys.
bool isPredefinedRoot(RegistryHandle handle) {
    return handle >= RootKey::kClassesRoot && handle <= RootKey::kDynData;
}

// Adds a backslash only when both parts are non-empty. ("", "Software") gives "Software",
// ("Software", "") gives "Software", and ("Software", "App") gives "Software\App". An empty subKey
// therefore names the parent itself, and the root's path "" never gains a leading separator.
std::string joined(const std::string& parent, std::string_view subKey) {
    if (parent.empty() || subKey.empty()) {
        return parent + std::string(subKey);
    }
    return parent + '\\' + std::string(subKey);
}

}  // namespace

Registry::Registry(std::filesystem::path hiveFile) : m_file(std::move(hiveFile)) {}

// Each caller picks the status for the other predefined roots. Reads pass "not found" and writes
// pass "access denied", so the empty roots behave as described for Registry.
std::int32_t Registry::resolve(RegistryHandle handle, std::int32_t otherRoot, OpenKey& key) const {
    if (handle == RootKey::kCurrentUser) {
        key = OpenKey{"", kAllAccess};
        return RegistryStatus::kSuccess;
    }
    if (isPredefinedRoot(handle)) {
        return otherRoot;
    }
    const auto found = m_openKeys.find(handle);
    if (found == m_openKeys.end()) {
        return RegistryStatus::kInvalidHandle;
    }
    key = found->second;
    return RegistryStatus::kSuccess;
}

// Numbers come from a counter that only grows. A handle that was closed and is then used again
// gives kInvalidHandle rather than reaching a key opened later.
RegistryHandle Registry::addHandle(OpenKey key) {
    const RegistryHandle handle = m_nextHandle++;
    m_openKeys.emplace(handle, std::move(key));
    return handle;
}

std::int32_t Registry::openKey(RegistryHandle parent, std::string_view subKey, std::uint32_t access,
                               RegistryHandle& key) {
    OpenKey parentKey;
    std::int32_t status = resolve(parent, RegistryStatus::kFileNotFound, parentKey);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    // The handle is checked before the path, so a closed handle with a bad path reports the
    // handle.
    if (!isValidKeyPath(subKey)) {
        return RegistryStatus::kBadPathname;
    }
    std::string path = joined(parentKey.path, subKey);
    RegistryHiveFile::ParsedHive hive;
    // Every open loads the file again, so a key that another running copy created is found.
    status = m_file.load(hive);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    // Opening never creates a key. The handle keeps only the path and the rights, so each later
    // call looks the path up in a fresh load.
    if (!hive->hasKey(path)) {
        return RegistryStatus::kFileNotFound;
    }
    key = addHandle(OpenKey{std::move(path), access});
    return RegistryStatus::kSuccess;
}

std::int32_t Registry::createKey(RegistryHandle parent, std::string_view subKey,
                                 std::uint32_t access, RegistryHandle& key) {
    OpenKey parentKey;
    std::int32_t status = resolve(parent, RegistryStatus::kAccessDenied, parentKey);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    // Unlike openKey, creating checks the parent handle's rights, so a parent opened without
    // kCreateSubKey refuses.
    if ((parentKey.access & KeyAccess::kCreateSubKey) == 0) {
        return RegistryStatus::kAccessDenied;
    }
    if (!isValidKeyPath(subKey)) {
        return RegistryStatus::kBadPathname;
    }
    std::string path = joined(parentKey.path, subKey);
    // The change runs under the file lock on the hive as read just now. hive.createKey also makes
    // every missing key above, and creating a key that exists changes nothing, so update rewrites
    // nothing.
    status = m_file.update([&](RegistryHive& hive) {
        hive.createKey(path);
        return RegistryStatus::kSuccess;
    });
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    // The handle is added only after update succeeds, so a failed write leaves no handle behind.
    key = addHandle(OpenKey{std::move(path), access});
    return RegistryStatus::kSuccess;
}

std::int32_t Registry::queryValue(RegistryHandle key, std::string_view name, std::uint32_t& type,
                                  std::span<std::uint8_t> data, std::uint32_t& size) const {
    OpenKey openKey;
    std::int32_t status = resolve(key, RegistryStatus::kFileNotFound, openKey);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    if ((openKey.access & KeyAccess::kQueryValue) == 0) {
        return RegistryStatus::kAccessDenied;
    }
    RegistryHiveFile::ParsedHive hive;
    status = m_file.load(hive);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    // The key may have left the file since the handle was opened, for instance through another
    // copy's rewrite. That gives kKeyDeleted, which is kept apart from a missing value.
    if (!hive->hasKey(openKey.path)) {
        return RegistryStatus::kKeyDeleted;
    }
    const RegistryValue* value = hive->findValue(openKey.path, name);
    if (value == nullptr) {
        return RegistryStatus::kFileNotFound;
    }
    // The type and size are set before the length check, so a caller with a short buffer learns
    // the length it needs. A 10-byte value queried with a 4-byte span gives size 10 and kMoreData,
    // and leaves the span untouched.
    type = value->type;
    size = static_cast<std::uint32_t>(value->data.size());
    if (value->data.size() > data.size()) {
        return RegistryStatus::kMoreData;
    }
    std::ranges::copy(value->data, data.begin());
    return RegistryStatus::kSuccess;
}

std::int32_t Registry::setValue(RegistryHandle key, std::string_view name, std::uint32_t type,
                                std::span<const std::uint8_t> data) {
    OpenKey openKey;
    const std::int32_t status = resolve(key, RegistryStatus::kAccessDenied, openKey);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    if ((openKey.access & KeyAccess::kSetValue) == 0) {
        return RegistryStatus::kAccessDenied;
    }
    // The hive file could not carry such a name.
    if (!isPrintableText(name)) {
        return RegistryStatus::kInvalidParameter;
    }
    // hive.setValue expects the key to exist. The check therefore runs inside the locked change,
    // against the file as it was just read.
    return m_file.update([&](RegistryHive& hive) {
        if (!hive.hasKey(openKey.path)) {
            return RegistryStatus::kKeyDeleted;
        }
        hive.setValue(openKey.path, name, type, {data.begin(), data.end()});
        return RegistryStatus::kSuccess;
    });
}

std::int32_t Registry::closeKey(RegistryHandle key) {
    // Predefined roots are never in m_openKeys, so closing one succeeds and changes nothing.
    if (isPredefinedRoot(key)) {
        return RegistryStatus::kSuccess;
    }
    // erase counts the entries it removed, so a second close of the same handle gives
    // kInvalidHandle.
    return m_openKeys.erase(key) == 1 ? RegistryStatus::kSuccess : RegistryStatus::kInvalidHandle;
}

}  // namespace trovelight
