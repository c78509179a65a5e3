// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_descriptor.h"
#include "platform/file_errors.h"

namespace trovelight {

// A file opened for reading only, and what the system said of it when it was opened.
struct FileForReading {
    FileDescriptor file;
    struct stat status;
};

// Opens a file for reading; a folder is refused. Opening does not wait: a named pipe without a
// writer cannot hang the program.
[[nodiscard]] std::variant<FileForReading, FileError> openForReading(const std::string& path);

// Which file a path names, and in what state: another file put in its place, or a change of its
// content in place (which moves its modification and change times), gives another identity.
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t inode;
    std::int64_t size;
    std::int64_t modifiedNanoseconds;
    std::int64_t changedNanoseconds;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file a path names (links followed); none if it cannot be told.
std::optional<FileIdentity> identityOf(const std::string& path);

struct FileTooLong {};

// The bytes of a small file read whole; a file that is not a regular file reads as empty.
[[nodiscard]] std::variant<std::string, FileError, FileTooLong> readWholeFile(
    const std::string& path, std::size_t limit);

}  // namespace trovelight
