// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/file_reading.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace trovelight {

std::variant<FileForReading, FileError> openForReading(const std::string& path) {
    // O_NONBLOCK stays set on the descriptor after the open, so later reads through it do not wait
    // either.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        return fileErrorFromErrno(errno);
    }
    // The status is taken from the open descriptor rather than the path, so it describes the file
    // that will be read even if the name is replaced in the meantime.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return fileErrorFromErrno(errno);
    }
    // A folder opens read-only without error, so it is refused here.
    if (S_ISDIR(status.st_mode)) {
        return fileErrorFromErrno(EISDIR);
    }
    return FileForReading{std::move(file), status};
}

// stat follows links, so this is the identity of the link's target.
std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    const auto nanoseconds = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
    };
    return FileIdentity{status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                        nanoseconds(status.st_ctim)};
}

std::variant<std::string, FileError, FileTooLong> readWholeFile(const std::string& path,
                                                                std::size_t limit) {
    auto opened = openForReading(path);
    if (const auto* error = std::get_if<FileError>(&opened)) {
        return *error;
    }
    const auto& [file, status] = std::get<FileForReading>(opened);
    // Only a regular file's st_size is trusted as its length; anything else returns empty without
    // being read.
    if (!S_ISREG(status.st_mode)) {
        return std::string();
    }
    // Checked before the buffer is sized, so a file over the limit allocates nothing.
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        return FileTooLong{};
    }
    std::string content(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        // A read may return fewer bytes than asked for, so the loop moves on by what it got, and
        // EINTR retries the same read.
        const ssize_t got = ::read(file.get(), content.data() + done, content.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fileErrorFromErrno(errno);
        }
        if (got == 0) {
            break;  // the file shrank while it was read: keep what it still holds
        }
        done += static_cast<std::size_t>(got);
    }
    // This drops the zeros left after a short read. A file that grew after fstat is read only up
    // to its old size.
    content.resize(done);
    return content;
}

}  // namespace trovelight
