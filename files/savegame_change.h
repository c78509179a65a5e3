// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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
        // Another change of the same savegame held it for all of the time we waited.
        Busy,
        // The backup could not be written, so the savegame was never touched.
        Backup,
        // The new savegame could not be written in place of the old one.
        Write,
        // The caller's last word before the change said no.
        Withdrawn,
    };
    Kind kind;
    FileError error{0, ""};

    friend bool operator==(const SavegameChangeFailure&, const SavegameChangeFailure&) = default;
};

// Told what the change will be once everything but the change itself is done (the backup on
// disk, the new content ready), just before the savegame changes; false drops the change.
using BeforeSavegameChange = std::function<bool(const ChangedSavegame& change)>;

// Writes a value's bytes into the savegame at a position counted from 1. The savegame is read
// afresh, and whatever it holds now is kept except the value's bytes: the game may have saved
// since the caller last read it, and the user means the value to be set whatever it was (the
// bytes it replaced come back in oldBytes).
//
// The savegame is locked (flock) from the read to the change, so two changes of one savegame
// take turns and neither loses the other's value; one that finds it held waits a little, then
// gives up (Busy).
//
// First a backup is written beside the savegame, named after it with the local time of the
// change ("slot1.sav.2026-12-12T14-03-07.bak", "...T14-03-07-2.bak" when that name is taken;
// an earlier backup is never replaced) and flushed to disk. A savegame whose name is too long
// to take that ending has a backup named after the start of its name and a checksum of all of
// it. The backup has the savegame's owner and group where the system lets us give them away.
//
// Then the new savegame goes to a temporary file in the same folder that is renamed over the
// old one, with its permissions, its user's extended attributes and, where the system allows,
// its owner, so a crash leaves either the old file or the new one. A savegame with other hard
// links is instead written in place (only the value's bytes, then flushed), since a new file
// would leave the other names on the old content; the backup, already on disk, stands in for
// the atomic rename.
//
// A change that does not happen leaves no backup, even when an exit signal (SIGINT, SIGTERM,
// SIGHUP) ends the program half-way, as long as the program removes temporary files on them.
std::variant<ChangedSavegame, SavegameChangeFailure> changeSavegame(
    const std::string& path, std::int64_t position, std::span<const std::uint8_t> bytes,
    const BeforeSavegameChange& beforeChange = {},
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace trovelight
