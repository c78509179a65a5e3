// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/savegame_change.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>

#include "files/savegame_reader.h"
#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/file_lock.h"
#include "platform/temporary_files.h"

namespace trovelight {
namespace {

using Kind = SavegameChangeFailure::Kind;

// Backups of one savegame within one second before the name counter gives up.
constexpr int kMostBackupsASecond = 1000;

SavegameChangeFailure readFailure(const SavegameFailure& failure) {
    switch (failure.kind) {
        case SavegameFailure::Kind::Empty:
            return {Kind::OutsideFile};
        case SavegameFailure::Kind::TooLarge:
            return {Kind::TooLarge};
        case SavegameFailure::Kind::FileSystem:
            break;
    }
    return {Kind::Unreadable, failure.error};
}

// "2026-12-12T14-03-07": the local time, with dashes where a name may not hold colons.
std::string timeInName(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H-%M-%S", &local);
    return std::string(text.data(), length);
}

// The savegame's name as its backups' names begin. Whole when the longest backup name still
// fits in a name the system takes (255 bytes); otherwise cut, never inside a UTF-8 character,
// and followed by "~" and eight hexadecimal digits of a hash of the whole name, so that the
// backups of two long names that begin alike still tell which savegame they keep.
std::string backupStem(const std::string& name, std::size_t longestEnding) {
    if (name.size() + longestEnding <= NAME_MAX) {
        return name;
    }
    std::array<char, 10> hash{};
    std::snprintf(hash.data(), hash.size(), "~%08x",
                  static_cast<unsigned>(std::hash<std::string_view>{}(name)&0xFFFFFFFFU));
    std::size_t kept = NAME_MAX - longestEnding - (hash.size() - 1);
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0U) == 0x80U) {
        --kept;
    }
    return name.substr(0, kept) + hash.data();
}

// A backup's name, claimed with an empty file of its own so that writing the backup can never
// replace an earlier one, even one another program makes at the same moment. Until it is kept,
// the file goes when this does, or when an exit signal ends the program: a change that does not
// happen leaves no backup of it.
class ClaimedBackup {
public:
    ClaimedBackup(const std::string& savegame, std::chrono::system_clock::time_point now,
                  const struct stat& savegameStatus);
    ClaimedBackup(const ClaimedBackup&) = delete;
    ClaimedBackup& operator=(const ClaimedBackup&) = delete;
    ~ClaimedBackup();

    const std::optional<FileError>& error() const { return m_error; }
    const std::string& path() const { return m_path; }
    // The change happened. With exit signals held back around the change and this, a signal
    // comes before both or after both.
    void keep() { m_record.reset(); }

private:
    std::string m_path;
    std::optional<TemporaryFileRecord> m_record;
    std::optional<FileError> m_error;
};

ClaimedBackup::ClaimedBackup(const std::string& savegame, std::chrono::system_clock::time_point now,
                             const struct stat& savegameStatus) {
    const std::size_t slash = savegame.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string time = timeInName(now);
    // "." and the time, then "-1000" at most and ".bak".
    const std::size_t longestEnding = 1 + time.size() + 5 + 4;
    const std::string stem = savegame.substr(0, nameStart) +
                             backupStem(savegame.substr(nameStart), longestEnding) + "." + time;
    for (int counter = 1; counter <= kMostBackupsASecond; ++counter) {
        std::string name = stem;
        if (counter > 1) {
            name += '-';
            name += std::to_string(counter);
        }
        name += ".bak";
        const ExitSignalsHeldBack held;
        const FileDescriptor claimed(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                            savegameStatus.st_mode & 0666));
        if (claimed.get() >= 0) {
            m_record.emplace(name);
            m_path = std::move(name);
            // The super-user changing a user's savegame gives its backup to that user too.
            std::ignore = ::fchown(claimed.get(), savegameStatus.st_uid, savegameStatus.st_gid);
            return;
        }
        if (errno != EEXIST) {
            m_error = fileErrorFromErrno(errno);
            return;
        }
    }
    m_error = fileErrorFromErrno(EEXIST);
}

ClaimedBackup::~ClaimedBackup() {
    if (m_record) {
        const ExitSignalsHeldBack held;
        ::unlink(m_path.c_str());
        m_record.reset();
    }
}

// Writes `bytes` at `offset` of the open file and flushes them to disk.
[[nodiscard]] std::optional<FileError> writeInPlace(int fd, std::size_t offset,
                                                    std::span<const std::uint8_t> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(offset + done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return fileErrorFromErrno(written < 0 ? errno : EIO);
        }
        done += static_cast<std::size_t>(written);
    }
    if (::fdatasync(fd) != 0) {
        return fileErrorFromErrno(errno);
    }
    return std::nullopt;
}

}  // namespace

std::variant<ChangedSavegame, SavegameChangeFailure> changeSavegame(
    const std::string& path, std::int64_t position, std::span<const std::uint8_t> bytes,
    const BeforeSavegameChange& beforeChange, std::chrono::system_clock::time_point now) {
    // Held from the read to the change, so that another change cannot come in between.
    const auto locked = lockFile(path, kLockPatience);
    if (std::holds_alternative<LockBusy>(locked)) {
        return SavegameChangeFailure{Kind::Busy};
    }
    if (const auto* error = std::get_if<FileError>(&locked)) {
        return SavegameChangeFailure{Kind::Unreadable, *error};
    }
    auto read = readSavegame(path);
    if (const auto* failure = std::get_if<SavegameFailure>(&read)) {
        return readFailure(*failure);
    }
    const Snapshot old = std::get<Snapshot>(std::move(read));
    if (position < 1 || static_cast<std::int64_t>(bytes.size()) > old.length() - (position - 1)) {
        return SavegameChangeFailure{Kind::OutsideFile};
    }
    // Renaming over the savegame needs only the folder's permission; the file's own is what
    // says whether the user lets it be changed.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 ||
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return SavegameChangeFailure{Kind::Write, fileErrorFromErrno(errno)};
    }
    // A new file in the savegame's place would leave its other names on the old content.
    const bool inPlace = status.st_nlink > 1;
    const FileDescriptor inPlaceFile(
        inPlace ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1);
    if (inPlace && inPlaceFile.get() < 0) {
        return SavegameChangeFailure{Kind::Write, fileErrorFromErrno(errno)};
    }

    ClaimedBackup backup(path, now, status);
    if (const auto& error = backup.error()) {
        return SavegameChangeFailure{Kind::Backup, *error};
    }
    {
        AtomicFileWriter backupWriter(backup.path());
        backupWriter.write(old.bytes());
        if (const auto error = backupWriter.commit()) {
            return SavegameChangeFailure{Kind::Backup, *error};
        }
    }

    const auto offset = static_cast<std::size_t>(position - 1);
    const auto replaced = old.bytes().subspan(offset, bytes.size());
    std::optional<AtomicFileWriter> newFile;
    if (!inPlace) {
        newFile.emplace(path);
        newFile->write(old.bytes().first(offset));
        newFile->write(bytes);
        newFile->write(old.bytes().subspan(offset + bytes.size()));
        if (const auto error = newFile->finish()) {
            return SavegameChangeFailure{Kind::Write, *error};
        }
    }
    ChangedSavegame change{backup.path(), {replaced.begin(), replaced.end()}};
    if (beforeChange && !beforeChange(change)) {
        return SavegameChangeFailure{Kind::Withdrawn};
    }
    const ExitSignalsHeldBack held;
    const auto error = inPlace ? writeInPlace(inPlaceFile.get(), offset, bytes) : newFile->commit();
    if (error) {
        // What a failed write or flush may have left of the value goes back as it was; when
        // that fails too, the savegame may hold part of the value, and its backup is the one
        // whole copy of it left.
        if (inPlace && writeInPlace(inPlaceFile.get(), offset, replaced)) {
            backup.keep();
        }
        return SavegameChangeFailure{Kind::Write, *error};
    }
    backup.keep();
    return change;
}

}  // namespace trovelight
