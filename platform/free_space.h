// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace trovelight {

// Bytes available to us on the file system that would hold `path`; none when that cannot be
// told (a missing folder, one we may not look into): the write then finds out what is wrong.
using FreeSpaceQuery = std::function<std::optional<std::uint64_t>(const std::string& path)>;
std::optional<std::uint64_t> freeSpaceFor(const std::string& path);

}  // namespace trovelight
