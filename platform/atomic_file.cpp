// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <variant>

namespace trovelight {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

// Writes every byte, at `offset` when one is given, and returns the error, or 0. A write that
// takes nothing and reports no error would be tried forever; it means no room, so it counts as
// a full disk.
int writeFully(int fd, std::span<const std::uint8_t> bytes,
               std::optional<std::uint64_t> offset = std::nullopt) {
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t left = bytes.size() - done;
        const ssize_t written =
            offset ? ::pwrite(fd, bytes.data() + done, left, static_cast<off_t>(*offset + done))
                   : ::write(fd, bytes.data() + done, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

std::string folderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The file a path leads to once every symbolic link is followed: the one to replace, so that a
// link (a settings file kept among someone's dotfiles) stays a link.
std::variant<std::string, int> followLinks(std::string path) {
    // As many as the system itself follows before it gives up.
    constexpr int kMostLinks = 40;
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code notALink;
        const fs::path next = fs::read_symlink(path, notALink);
        if (notALink) {
            return path;
        }
        path = (fs::path(path).parent_path() / next).string();
    }
    return ELOOP;
}

// Six letters or digits; O_EXCL, not the name, keeps a temporary file from meeting another.
std::string randomLetters() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
        bits =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters;
    for (int i = 0; i < 6; ++i) {
        letters.push_back(kLetters[bits % kLetters.size()]);
        bits /= kLetters.size();
    }
    return letters;
}

// The user's own extended attributes of `from` (a tag, a comment, where it was downloaded from)
// given to the open file `to`; those of the system (security.*, access lists) are not ours to
// copy. Where a file system keeps none, there is nothing to keep.
void copyUserAttributes(const std::string& from, int to) {
    const ssize_t listed = ::listxattr(from.c_str(), nullptr, 0);
    if (listed <= 0) {
        return;
    }
    std::vector<char> names(static_cast<std::size_t>(listed));
    const ssize_t length = ::listxattr(from.c_str(), names.data(), names.size());
    const std::size_t end = length > 0 ? static_cast<std::size_t>(length) : 0;
    for (std::size_t at = 0; at < end; at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        if (!std::string_view(name).starts_with("user.")) {
            continue;
        }
        const ssize_t size = ::getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) {
            continue;
        }
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
        }
    }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& target) {
    const auto followed = followLinks(target);
    if (const int* error = std::get_if<int>(&followed)) {
        fail(*error);
        return;
    }
    m_target = std::get<std::string>(followed);
    struct stat existing {};
    const bool replacing = ::stat(m_target.c_str(), &existing) == 0;
    // A rename would put a regular file in place of a device, a named pipe or a socket.
    if (replacing && !S_ISREG(existing.st_mode)) {
        fail(EEXIST);
        return;
    }
    // A name of its own that always fits in the folder, however long the target's name is.
    const fs::path folder = folderOf(m_target);
    {
        const ExitSignalsHeldBack held;
        constexpr int kMostTries = 100;
        for (int attempt = 0; attempt < kMostTries && m_fd < 0; ++attempt) {
            m_temporary = (folder / (".trovelight-" + randomLetters())).string();
            // The system applies the umask to rw-rw-rw-, as for any file a program creates.
            m_fd = ::open(m_temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST) {
                break;
            }
        }
        if (m_fd < 0) {
            // The temporary file goes into the target's folder: "not found" means the folder.
            const int error = errno == ENOENT ? ENOTDIR : errno;
            m_temporary.clear();
            fail(error);
            return;
        }
        m_record.emplace(m_temporary);
    }
    if (replacing) {
        // It keeps its owner too where the system lets us give it away (the super-user changing
        // a user's file); otherwise it becomes ours. Before the mode, which a change of owner may
        // clear.
        std::ignore = ::fchown(m_fd, existing.st_uid, existing.st_gid);
        ::fchmod(m_fd, existing.st_mode & 07777);
        copyUserAttributes(m_target, m_fd);
    }
    m_buffer.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_temporary.empty()) {
        const ExitSignalsHeldBack held;
        ::unlink(m_temporary.c_str());
        m_record.reset();
    }
}

void AtomicFileWriter::fail(int errorCode) {
    if (!m_error) {
        m_error = fileErrorFromErrno(errorCode);
    }
}

void AtomicFileWriter::writeThrough(std::span<const std::uint8_t> bytes) {
    if (m_error || bytes.empty()) {
        return;
    }
    if (const int error = writeFully(m_fd, bytes)) {
        fail(error);
        return;
    }
    m_written += bytes.size();
    m_unflushed += bytes.size();
    // A large file goes to disk while the rest is still being made, instead of all of it at
    // finish(): the disk then works alongside the program. Only a start; fsync still waits.
    constexpr std::uint64_t kStartWritingEvery = std::uint64_t{32} << 20;
    if (m_unflushed >= kStartWritingEvery) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_written - m_unflushed),
                          static_cast<off_t>(m_unflushed), SYNC_FILE_RANGE_WRITE);
        m_unflushed = 0;
    }
}

void AtomicFileWriter::flushBuffer() {
    writeThrough(m_buffer);
    m_buffer.clear();
}

void AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
    if (m_error) {
        return;
    }
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        flushBuffer();
    }
    if (bytes.size() >= kBufferSize) {
        writeThrough(bytes);
        return;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

void AtomicFileWriter::rewrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (m_fd < 0) {
        fail(EBADF);
    }
    flushBuffer();
    if (m_error) {
        return;
    }
    if (offset + bytes.size() > m_written) {
        fail(EINVAL);
        return;
    }
    if (const int error = writeFully(m_fd, bytes, offset)) {
        fail(error);
    }
}

std::optional<GuardedMapping> AtomicFileWriter::mapWritten(std::uint64_t offset, std::size_t size,
                                                           std::size_t alignment) {
    if (m_fd < 0) {
        return std::nullopt;
    }
    flushBuffer();
    if (m_error || offset + size > m_written) {
        return std::nullopt;
    }
    return GuardedMapping::map(m_fd, offset, size, alignment);
}

std::optional<FileError> AtomicFileWriter::finish() {
    if (m_fd >= 0) {
        flushBuffer();
        if (!m_error && ::fsync(m_fd) != 0) {
            fail(errno);
        }
        if (::close(m_fd) != 0) {
            fail(errno);
        }
        m_fd = -1;
    }
    return m_error;
}

std::optional<FileError> AtomicFileWriter::commit() {
    if (finish()) {
        return m_error;
    }
    {
        const ExitSignalsHeldBack held;
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            fail(errno);
            return m_error;
        }
        m_temporary.clear();
        m_record.reset();
    }
    // The rename is durable only once the folder itself is on disk. A folder that cannot be
    // opened or flushed is not reported: the new content is already what the file holds, and a
    // failure must mean that nothing changed.
    const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

}  // namespace trovelight
