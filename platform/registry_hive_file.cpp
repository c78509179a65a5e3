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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    // Only these few errors get their own status. Any other file error becomes kRegistryIoFailed.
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
    // Locks a separate file that no write replaces. It is created when missing and readable and
    // writable by the owner only.
    explicit HiveLock(const std::filesystem::path& path)
        : m_file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_file.get() < 0) {
            // Failures are kept in m_status. The caller checks status() before relying on the
            // lock.
            m_status = statusFromErrno(errno);
            return;
        }
        // flock waits until another copy releases the lock. Waits cut short by a signal are
        // retried.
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

// Returns none on success, or the error from commit.
std::optional<FileError> writeAtomically(const std::filesystem::path& path, std::string_view text) {
    AtomicFileWriter writer(path.string());
    writer.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return writer.commit();
}

// A name beside the file for keeping a broken one, which no other file has.
std::filesystem::path keptName(const std::filesystem::path& path) {
    // Builds a stamp of the local time to the second. If a file of that name exists, -2, -3 and so
    // on are appended, so files broken within the same second are all kept.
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
    return kept;
}

// Renames the file that is not an export away, so later reads find no file and start from an empty
// hive.
std::int32_t moveAside(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::rename(path, keptName(path), error);
    return error ? statusFromErrorCode(error) : RegistryStatus::kSuccess;
}

// Writes a copy of the damaged text beside the file and leaves the file itself as it is.
std::int32_t keepCopy(const std::filesystem::path& path, std::string_view text) {
    const auto failure = writeAtomically(keptName(path), text);
    return failure ? statusFromError(*failure) : RegistryStatus::kSuccess;
}

}  // namespace

RegistryHiveFile::RegistryHiveFile(std::filesystem::path path)
    : m_path(std::move(path)), m_lockPath(m_path.string() + ".lock") {}

std::int32_t RegistryHiveFile::read(Found& found) const {
    auto bytes = readWholeFile(m_path.string(), kLargestHive);
    if (const auto* failure = std::get_if<FileError>(&bytes)) {
        // A missing file is an empty, whole hive rather than an error. Any other read failure is
        // returned.
        if (*failure != fileErrorFromErrno(ENOENT)) {
            return statusFromError(*failure);
        }
        found = Found{std::make_shared<const RegistryHive>(), Condition::Whole, {}};
        return RegistryStatus::kSuccess;
    }
    std::string* text = std::get_if<std::string>(&bytes);
    // Parses only when the bytes differ from those last parsed or written, so unchanged files
    // reuse the shared hive.
    if (text == nullptr || !m_parsed || *text != m_parsedText) {
        auto parsed = text != nullptr ? parseRegistryExport(*text) : std::nullopt;
        if (!parsed) {
            // Text that is not an export gives an empty hive and leaves the cache untouched.
            found = Found{std::make_shared<const RegistryHive>(), Condition::NotAHive, {}};
            return RegistryStatus::kSuccess;
        }
        // The cache keeps the text and its hive together, so equal bytes always mean the cached
        // hive.
        m_parsedText = std::move(*text);
        m_parsed = std::make_shared<const RegistryHive>(std::move(parsed->hive));
        m_parsedCondition = parsed->skippedLines == 0 ? Condition::Whole : Condition::Damaged;
    }
    // Only a damaged file passes its text along, since only that case needs a copy kept.
    found = Found{m_parsed, m_parsedCondition,
                  m_parsedCondition == Condition::Damaged ? m_parsedText : std::string()};
    return RegistryStatus::kSuccess;
}

// The caller must hold the lock. A file that is not an export is moved aside, and a damaged one is
// kept as a copy and rewritten with what could be read. The next read then finds it whole and
// keeps no second copy.
std::int32_t RegistryHiveFile::readLocked(Found& found) const {
    const std::int32_t status = read(found);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    switch (found.condition) {
        case Condition::Whole:
            break;
        case Condition::NotAHive:
            return moveAside(m_path);
        case Condition::Damaged: {
            // What could not be read stays in the copy, for the user to look at.
            const std::int32_t kept = keepCopy(m_path, found.text);
            // The file is rewritten only once the copy exists, so lines that could not be read are
            // never dropped without one.
            return kept != RegistryStatus::kSuccess ? kept : write(*found.hive);
        }
    }
    return RegistryStatus::kSuccess;
}

std::int32_t RegistryHiveFile::write(RegistryHive hive) const {
    std::string text = formatRegistryExport(hive);
    if (const auto failure = writeAtomically(m_path, text)) {
        return statusFromError(*failure);
    }
    // After a write, the cache holds exactly the written text and hive, so the next read of an
    // unchanged file parses nothing.
    m_parsedText = std::move(text);
    m_parsed = std::make_shared<const RegistryHive>(std::move(hive));
    m_parsedCondition = Condition::Whole;
    return RegistryStatus::kSuccess;
}

std::int32_t RegistryHiveFile::load(ParsedHive& hive) const {
    Found found;
    // The unlocked read is enough for a whole file. Only a broken one takes the lock and reads
    // again.
    std::int32_t status = read(found);
    if (status == RegistryStatus::kSuccess && found.condition != Condition::Whole) {
        // Another copy may have set the file right meanwhile.
        const HiveLock lock(m_lockPath);
        status = lock.status() != RegistryStatus::kSuccess ? lock.status() : readLocked(found);
        // What a damaged file holds counts even when it could not be kept and rewritten; the
        // file then stays as it was found.
        if (found.condition == Condition::Damaged) {
            status = RegistryStatus::kSuccess;
        }
    }
    hive = found.hive;
    return status;
}

std::int32_t RegistryHiveFile::update(
    const std::function<std::int32_t(RegistryHive&)>& change) const {
    std::error_code error;
    // Creates the folder, so the first change in a fresh home directory can write the file.
    std::filesystem::create_directories(m_path.parent_path(), error);
    if (error) {
        return statusFromErrorCode(error);
    }
    const HiveLock lock(m_lockPath);
    if (lock.status() != RegistryStatus::kSuccess) {
        return lock.status();
    }
    Found found;
    // Broken files are repaired first, so the change applies to what could be read.
    std::int32_t status = readLocked(found);
    if (status != RegistryStatus::kSuccess) {
        return status;
    }
    // Changes a copy, because the cached hive is const and may be shared with holders of earlier
    // loads.
    RegistryHive hive = *found.hive;
    status = change(hive);
    // A failing change writes nothing. An unchanged hive is not rewritten either, so creating an
    // existing key, or setting the same value again, leaves the file alone.
    if (status != RegistryStatus::kSuccess || hive == *found.hive) {
        return status;
    }
    return write(std::move(hive));
}

std::filesystem::path registryHivePath(std::string_view configHome, std::string_view home) {
    // XDG_CONFIG_HOME counts only when it is absolute. With an empty or relative one, home "/h"
    // gives "/h/.config/trovelight/registry.reg".
    const std::filesystem::path configFolder = !configHome.empty() && configHome.front() == '/'
                                                   ? std::filesystem::path(configHome)
                                                   : std::filesystem::path(home) / ".config";
    return configFolder / "trovelight" / "registry.reg";
}

std::filesystem::path defaultRegistryHivePath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the password database's home directory is used. Without that, home
    // is "" and the path becomes relative.
    if (home == nullptr || *home == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : "";
    }
    return registryHivePath(configHome != nullptr ? configHome : "", home);
}

}  // namespace trovelight
