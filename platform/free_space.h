// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace trovelight {

// Bytes available to us on the file system that would hold `path`; 0 when that cannot be
// told.
using FreeSpaceQuery = std::function<std::uint64_t(const std::string& path)>;
std::uint64_t freeSpaceFor(const std::string& path);

}  // namespace trovelight
