// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace trovelight {
namespace {

// Whether `path` still names the open file `fd`.
bool namesTheOpenFile(const std::string& path, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

std::variant<std::optional<FileLock>, LockBusy, FileError> lockFile(
    const std::string& path, std::chrono::milliseconds patience) {
    // Short enough that a waiter follows soon after the holder lets go.
    constexpr auto kPoll = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Read-only is enough for flock; without waiting, a named pipe cannot hang the open.
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (file.get() < 0) {
            if (errno == ENOENT) {
                return std::nullopt;
            }
            return fileErrorFromErrno(errno);
        }
        while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                // The file system keeps no such locks, or (NFS) emulates them with locks that
                // need the file open for writing, which is not ours to ask when the name may be
                // a savegame's: the work goes on unlocked rather than not at all.
                return std::nullopt;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return LockBusy{};
            }
            std::this_thread::sleep_for(kPoll);
        }
        // The holder we waited for may have renamed a new file over the old one before letting
        // go: the old file is then a lock on nothing.
        if (namesTheOpenFile(path, file.get())) {
            return std::optional<FileLock>(FileLock{std::move(file)});
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return LockBusy{};
        }
    }
}

}  // namespace trovelight
