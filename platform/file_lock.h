// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_descriptor.h"
#include "platform/file_errors.h"

namespace trovelight {

// An exclusive lock on a file, held for as long as this lives. It is advisory (flock): it keeps
// out only those who ask for it too. The system lets go of it when the process ends, however it
// ends, so a crash never leaves a file locked.
struct FileLock {
    FileDescriptor file;
};

// How long a command waits for a lock that another holds: long enough for one that is about to
// finish, short enough not to hang a script.
inline constexpr std::chrono::milliseconds kLockPatience{2000};

// Another holder kept the lock for all of the time we were willing to wait.
struct LockBusy {};

// Locks the file that `path` names, waiting up to `patience` for another holder to let go. The
// lock is on the file, not on the name: a file that is replaced by renaming a new one over it
// is a new file, so when the name has moved on to another file by the time the lock is ours, it
// is taken again on the file the name holds now. None when no file has that name, or when its
// file system keeps no such locks.
std::variant<std::optional<FileLock>, LockBusy, FileError> lockFile(
    const std::string& path, std::chrono::milliseconds patience);

}  // namespace trovelight
