// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/free_space.h"

#include <filesystem>

namespace trovelight {

std::optional<std::uint64_t> freeSpaceFor(const std::string& path) {
    // A bare file name has an empty parent, so the current folder is asked: "save.dat" queries "."
    // and "/tmp/save.dat" queries "/tmp".
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    const auto space = std::filesystem::space(folder.empty() ? "." : folder, error);
    if (error) {
        return std::nullopt;
    }
    return space.available;
}

}  // namespace trovelight
