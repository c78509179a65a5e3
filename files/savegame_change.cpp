// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/savegame_change.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

#include "files/savegame_reader.h"
#include "platform/atomic_file.h"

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

// Takes the first free backup name with an empty file of its own, so that writing the backup
// can never replace an earlier one, even one another program makes at the same moment.
std::variant<std::string, FileError> claimBackupName(const std::string& savegame,
                                                     std::chrono::system_clock::time_point now,
                                                     mode_t mode) {
    const std::string stem = savegame + "." + timeInName(now);
    for (int counter = 1; counter <= kMostBackupsASecond; ++counter) {
        std::string name = stem;
        if (counter > 1) {
            name += '-';
            name += std::to_string(counter);
        }
        name += ".bak";
        const int claimed = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (claimed >= 0) {
            ::close(claimed);
            return name;
        }
        if (errno != EEXIST) {
            return fileErrorFromErrno(errno);
        }
    }
    return fileErrorFromErrno(EEXIST);
}

}  // namespace

std::variant<ChangedSavegame, SavegameChangeFailure> changeSavegame(
    const std::string& path, std::int64_t position, std::span<const std::uint8_t> bytes,
    std::chrono::system_clock::time_point now) {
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

    auto claimed = claimBackupName(path, now, status.st_mode & 0666);
    if (const auto* error = std::get_if<FileError>(&claimed)) {
        return SavegameChangeFailure{Kind::Backup, *error};
    }
    const std::string backupPath = std::get<std::string>(std::move(claimed));
    AtomicFileWriter backup(backupPath);
    backup.write(old.bytes());
    if (const auto error = backup.commit()) {
        ::unlink(backupPath.c_str());
        return SavegameChangeFailure{Kind::Backup, *error};
    }

    const auto offset = static_cast<std::size_t>(position - 1);
    const auto before = old.bytes().first(offset);
    const auto replaced = old.bytes().subspan(offset, bytes.size());
    const auto after = old.bytes().subspan(offset + bytes.size());
    AtomicFileWriter savegame(path);
    savegame.write(before);
    savegame.write(bytes);
    savegame.write(after);
    if (const auto error = savegame.commit()) {
        ::unlink(backupPath.c_str());
        return SavegameChangeFailure{Kind::Write, *error};
    }
    return ChangedSavegame{backupPath, {replaced.begin(), replaced.end()}};
}

}  // namespace trovelight
