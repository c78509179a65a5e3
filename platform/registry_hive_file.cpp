// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry_hive_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <variant>

#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/file_errors.h"
#include "platform/file_reading.h"
#include "platform/registry_export.h"
#include "platform/registry_types.h"

namespace trovelight {
namespace {

// The program's file errors in the registry's terms.
std::int32_t statusFromError(const FileError& error) {
    constexpr std::array kByErrno{
        std::pair{EACCES, RegistryStatus::kAccessDenied},
        std::pair{ENOSPC, RegistryStatus::kDiskFull},
        std::pair{ENOENT, RegistryStatus::kPathNotFound},
        std::pair{ENOTDIR, RegistryStatus::kPathNotFound},
    };
    for (const auto& [code, status] : kByErrno) {
        if (error == fileErrorFromErrno(code)) {
            return status;
        }
    }
    return RegistryStatus::kRegistryIoFailed;
}

std::int32_t statusFromErrno(int errorCode) {
    return statusFromError(fileErrorFromErrno(errorCode));
}

std::int32_t statusFromErrorCode(const std::error_code& error) {
    return statusFromErrno(error.value());
}

// Holds the exclusive lock for as long as it lives.
class HiveLock {
public:
    explicit HiveLock(const std::filesystem::path& path)
        : m_file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_file.get() < 0) {
            m_status = statusFromErrno(errno);
            return;
        }
        while (::flock(m_file.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_status = statusFromErrno(errno);
                return;
            }
        }
    }

    std::int32_t status() const { return m_status; }

private:
    FileDescriptor m_file;
    std::int32_t m_status = RegistryStatus::kSuccess;
};

// A longer file is not one that the program wrote.
constexpr std::size_t kLargestHive = 2147483647;

// Reads and parses the file; a missing file is an empty hive. `corrupt` tells a file that
// cannot be parsed (an empty one included), which leaves `hive` empty.
std::int32_t readHive(const std::filesystem::path& path, RegistryHive& hive, bool& corrupt) {
    hive = RegistryHive();
    corrupt = false;
    const auto read = readWholeFile(path.string(), kLargestHive);
    if (const auto* failure = std::get_if<FileError>(&read)) {
        return *failure == fileErrorFromErrno(ENOENT) ? RegistryStatus::kSuccess
                                                      : statusFromError(*failure);
    }
    const std::string* text = std::get_if<std::string>(&read);
    if (text == nullptr || text->empty()) {
        corrupt = true;
        return RegistryStatus::kSuccess;
    }
    auto parsed = parseRegistryExport(*text);
    corrupt = !parsed;
    if (parsed) {
        hive = std::move(*parsed);
    }
    return RegistryStatus::kSuccess;
}

// Keeps a broken file for the user to look at, under a name no other file has.
std::int32_t moveAside(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".corrupt-" + stamp;
    std::string kept = base;
    std::error_code error;
    for (int copy = 2; std::filesystem::exists(kept, error); ++copy) {
        kept = base + "-" + std::to_string(copy);
    }
    std::filesystem::rename(path, kept, error);
    return error ? statusFromErrorCode(error) : RegistryStatus::kSuccess;
}

}  // namespace

RegistryHiveFile::RegistryHiveFile(std::filesystem::path path)
    : m_path(std::move(path)), m_lockPath(m_path.string() + ".lock") {}

std::int32_t RegistryHiveFile::readLocked(RegistryHive& hive) const {
    bool corrupt = false;
    const std::int32_t status = readHive(m_path, hive, corrupt);
    return status != RegistryStatus::kSuccess || !corrupt ? status : moveAside(m_path);
}

std::int32_t RegistryHiveFile::load(RegistryHive& hive) const {
    bool corrupt = false;
    const std::int32_t status = readHive(m_path, hive, corrupt);
    if (status != RegistryStatus::kSuccess || !corrupt) {
        return status;
    }
    // Another copy may have moved the broken file aside and written a good one meanwhile.
    const HiveLock lock(m_lockPath);
    return lock.status() != RegistryStatus::kSuccess ? lock.status() : readLocked(hive);
}

std::int32_t RegistryHiveFile::update(
    const std::function<std::int32_t(RegistryHive&)>& change) const {
    std::error_code error;
    std::filesystem::create_directories(m_path.parent_path(), error);
    if (error) {
        return statusFromErrorCode(error);
    }
    const HiveLock lock(m_lockPath);
    if (lock.status() != RegistryStatus::kSuccess) {
        return lock.status();
    }
    RegistryHive hive;
    std::int32_t status = readLocked(hive);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    const RegistryHive before = hive;
    status = change(hive);
    if (status != RegistryStatus::kSuccess || hive == before) {
        return status;
    }
    const std::string text = formatRegistryExport(hive);
    AtomicFileWriter writer(m_path.string());
    writer.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    const auto failure = writer.commit();
    return failure ? statusFromError(*failure) : RegistryStatus::kSuccess;
}

std::filesystem::path registryHivePath(std::string_view configHome, std::string_view home) {
    const std::filesystem::path configFolder = !configHome.empty() && configHome.front() == '/'
                                                   ? std::filesystem::path(configHome)
                                                   : std::filesystem::path(home) / ".config";
    return configFolder / "trovelight" / "registry.reg";
}

std::filesystem::path defaultRegistryHivePath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : "";
    }
    return registryHivePath(configHome != nullptr ? configHome : "", home);
}

}  // namespace trovelight
