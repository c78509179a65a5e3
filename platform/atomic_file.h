// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_errors.h"
#include "platform/guarded_mapping.h"
#include "platform/temporary_files.h"

namespace trovelight {

// Writes a file we own so that a crash or a full disk never leaves it half-written: the bytes
// go to a temporary file in the same folder, which is flushed to disk and then renamed over the
// target. Until commit() succeeds the target is untouched; an uncommitted temporary file is
// removed, and so is one that SIGINT, SIGTERM or SIGHUP interrupts (when the program removes
// temporary files on those signals).
//
// Only a regular file is replaced: a device, a named pipe or a socket in the target's place
// fails the write, and so does a folder.
//
// A target that is a symbolic link is written through: the link stays, the file it leads to
// gets the new content. A new file has the permissions the umask leaves of rw-rw-rw-; a
// replaced one keeps its own.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& target);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // The first failure is kept; later writes do nothing.
    void write(std::span<const std::uint8_t> bytes);
    // Writes over bytes already written, `offset` bytes from the start, keeping the same size.
    void rewrite(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Bytes already written, mapped for reading from `offset`, a multiple of `alignment`
    // (GuardedMapping::map); none after a failure, once finished, or if the system refuses.
    std::optional<GuardedMapping> mapWritten(std::uint64_t offset, std::size_t size,
                                             std::size_t alignment);
    bool failed() const { return m_error.has_value(); }
    // The new content on disk, whole, in the temporary file; the target is still as it was, and
    // stays so if the writer goes without commit().
    [[nodiscard]] std::optional<FileError> finish();
    // Puts the new content in place of the target (finishing it first).
    [[nodiscard]] std::optional<FileError> commit();

private:
    void writeThrough(std::span<const std::uint8_t> bytes);
    void flushBuffer();
    void fail(int errorCode);

    std::string m_target;
    std::string m_temporary;
    std::optional<TemporaryFileRecord> m_record;
    int m_fd = -1;
    std::vector<std::uint8_t> m_buffer;
    // Bytes handed to the system since it was last asked to start writing them to disk.
    std::uint64_t m_written = 0;
    std::uint64_t m_unflushed = 0;
    std::optional<FileError> m_error;
};

}  // namespace trovelight
