// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/file_errors.h"

namespace trovelight {

struct ChangedSavegame {
    std::string backupPath;
    // The bytes the value replaced, as the savegame held them just before the change.
    std::vector<std::uint8_t> oldBytes;
};

// Why a savegame was not changed. In every case it is as it was, and no backup is left.
struct SavegameChangeFailure {
    enum class Kind {
        // The savegame could not be read.
        Unreadable,
        TooLarge,
        // The value would not lie wholly inside the file (an empty file included).
        OutsideFile,
        // The backup could not be written, so the savegame was never touched.
        Backup,
        // The new savegame could not be written in place of the old one.
        Write,
    };
    Kind kind;
    FileError error{0, ""};

    friend bool operator==(const SavegameChangeFailure&, const SavegameChangeFailure&) = default;
};

// Writes a value's bytes into the savegame at a position counted from 1. The savegame is read
// afresh, and whatever it holds now is kept except the value's bytes: the game may have saved
// since the caller last read it, and the user means the value to be set whatever it was (the
// bytes it replaced come back in oldBytes).
//
// First a backup is written beside the savegame, named after it with the local time of the
// change ("slot1.sav.2026-12-12T14-03-07.bak", "...T14-03-07-2.bak" when that name is taken;
// an earlier backup is never replaced) and flushed to disk. Then the new savegame goes to a
// temporary file in the same folder that is renamed over the old one, with its permissions and,
// where the system allows, its owner, so a crash leaves either the old file or the new one.
std::variant<ChangedSavegame, SavegameChangeFailure> changeSavegame(
    const std::string& path, std::int64_t position, std::span<const std::uint8_t> bytes,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace trovelight
