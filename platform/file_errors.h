// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <string>
#include <string_view>

namespace trovelight {

// A failure of the file system as the user is told of it: an error number of the program's
// own vocabulary and its description.
struct FileError {
    int number;
    std::string_view description;

    friend bool operator==(const FileError&, const FileError&) = default;
};

// The program's error for a system error code (errno).
FileError fileErrorFromErrno(int errorCode);

// The message box text: the number in decimal, a line break, the description.
std::string fileErrorMessage(const FileError& error);
// The same on one line, for a terminal: "53 File not found".
std::string fileErrorLine(const FileError& error);

}  // namespace trovelight
