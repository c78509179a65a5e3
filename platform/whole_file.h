// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "platform/file_errors.h"

namespace trovelight {

struct FileTooLong {};

// The bytes of a small file read whole; a file that is not a regular file reads as empty.
std::variant<std::string, FileError, FileTooLong> readWholeFile(const std::string& path,
                                                                std::size_t limit);

}  // namespace trovelight
