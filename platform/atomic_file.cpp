// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <tuple>

namespace trovelight {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : m_target(std::move(target)) {
    m_temporary = m_target + ".XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_temporary.clear();
        fail(errno);
        return;
    }
    // A replaced file keeps its permissions; a new one gets the usual rw-r--r--.
    struct stat existing {};
    const bool replaces = ::stat(m_target.c_str(), &existing) == 0;
    // It keeps its owner too where the system lets us give it away (the super-user changing a
    // user's file); otherwise it becomes ours. Before the mode, which a change of owner may clear.
    if (replaces) {
        std::ignore = ::fchown(m_fd, existing.st_uid, existing.st_gid);
    }
    ::fchmod(m_fd, replaces ? existing.st_mode & 07777 : 0644);
    m_buffer.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
}

void AtomicFileWriter::fail(int errorCode) {
    if (!m_error) {
        m_error = fileErrorFromErrno(errorCode);
    }
}

void AtomicFileWriter::flushBuffer() {
    if (!m_error && !writeAll(m_fd, m_buffer.data(), m_buffer.size())) {
        fail(errno);
    }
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
        if (!m_error && !writeAll(m_fd, bytes.data(), bytes.size())) {
            fail(errno);
        }
        return;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

std::optional<FileError> AtomicFileWriter::commit() {
    flushBuffer();
    if (!m_error && ::fsync(m_fd) != 0) {
        fail(errno);
    }
    if (m_fd >= 0 && ::close(m_fd) != 0) {
        fail(errno);
    }
    m_fd = -1;
    if (m_error) {
        return m_error;
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        return m_error;
    }
    m_temporary.clear();
    // The rename is durable only once the folder itself is on disk.
    const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

}  // namespace trovelight
