// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/file_errors.h"

#include <array>
#include <cerrno>
#include <utility>

namespace trovelight {
namespace {

// The program's own error numbers and texts; several system codes share one, and
// kPathFileAccessError is kept for every code the table below does not list.
constexpr FileError kOutOfMemory{7, "Out of memory"};
constexpr FileError kFileNotFound{53, "File not found"};
constexpr FileError kDeviceIoError{57, "Device I/O error"};
constexpr FileError kDiskFull{61, "Disk full"};
constexpr FileError kTooManyFiles{67, "Too many files"};
constexpr FileError kPermissionDenied{70, "Permission denied"};
constexpr FileError kPathFileAccessError{75, "Path/File access error"};
constexpr FileError kPathNotFound{76, "Path not found"};

// fileErrorFromErrno searches this table front to back and stops at the first matching code, so a
// second pair with the same code would never be reached.
constexpr std::array kByErrno{
    std::pair{ENOMEM, kOutOfMemory},     std::pair{ENOENT, kFileNotFound},
    std::pair{EIO, kDeviceIoError},      std::pair{ENXIO, kDeviceIoError},
    std::pair{ENOSPC, kDiskFull},        std::pair{EDQUOT, kDiskFull},
    std::pair{EFBIG, kDiskFull},         std::pair{EMFILE, kTooManyFiles},
    std::pair{ENFILE, kTooManyFiles},    std::pair{EACCES, kPermissionDenied},
    std::pair{EPERM, kPermissionDenied}, std::pair{EROFS, kPermissionDenied},
    std::pair{ENOTDIR, kPathNotFound},   std::pair{ENAMETOOLONG, kPathNotFound},
};

}  // namespace

// A linear search of the fourteen pairs: EDQUOT, for example, matches the sixth pair and gives
// kDiskFull, number 61.
FileError fileErrorFromErrno(int errorCode) {
    for (const auto& [code, error] : kByErrno) {
        if (code == errorCode) {
            return error;
        }
    }
    // Any other code falls through to here, including the EISDIR that openForReading passes for a
    // folder.
    return kPathFileAccessError;
}

// The line break is CR LF: kFileNotFound gives "53\r\nFile not found".
std::string fileErrorMessage(const FileError& error) {
    return std::to_string(error.number) + "\r\n" + std::string(error.description);
}

std::string fileErrorLine(const FileError& error) {
    return std::to_string(error.number) + " " + std::string(error.description);
}

}  // namespace trovelight
