// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "files/file_errors.h"
#include "search/narrowing.h"
#include "search/snapshot.h"

namespace trovelight {

// The largest savegame a search can handle: positions are 32-bit signed numbers.
inline constexpr std::int64_t kLargestSavegame = 2147483647;

// Why a savegame could not be read. The window shows these in a message box, the command line
// on one line of standard error.
struct SavegameFailure {
    enum class Kind { FileSystem, Empty, TooLarge };
    Kind kind;
    FileError error{0, ""};
};

std::string failureMessage(const SavegameFailure& failure);

// Reads a savegame whole, opened for reading only (the savegame is never written). An empty
// file or one of 2 GiB or more is refused. `progress` hears of every few megabytes read.
std::variant<Snapshot, SavegameFailure> readSavegame(const std::string& path,
                                                     const ProgressReport& progress = {});

}  // namespace trovelight
