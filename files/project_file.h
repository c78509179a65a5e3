// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_errors.h"
#include "platform/free_space.h"
#include "search/search_state.h"
#include "search/work_step.h"

namespace trovelight {

// A project file keeps a running search: the 10-byte magic "TLP1.0" and four NULs, the
// savegame's path as 8-bit text NUL-padded to 255 bytes (a longer path is cut), the number of
// records as a 32-bit little-endian unsigned integer, then one 6-byte record per candidate in
// candidate order: the position (32-bit little-endian, counted from 1), its byte in the
// current read and its byte in the previous read (0 where the read is shorter).
inline constexpr std::int64_t kProjectHeaderBytes = 269;
inline constexpr std::int64_t kProjectRecordBytes = 6;

std::int64_t projectBytesNeeded(std::int32_t candidateCount);

// Why a project file was not written.
struct ProjectSaveFailure {
    enum class Kind {
        NotEnoughSpace,
        WriteFailed,
        // The caller's last check, just before the project file would have taken its place,
        // said no.
        Withdrawn,
    };
    Kind kind;
    // What the file system reported about a failed write.
    FileError error{0, ""};

    friend bool operator==(const ProjectSaveFailure&, const ProjectSaveFailure&) = default;
};

// Writes the project file of the state's candidates after checking the free space (where it can
// be told); replaces an existing file atomically, so a failed write leaves it as it was.
// `beforeReplace` runs once the new file is whole on disk, just before it takes the old one's
// place; if it returns false, the new file is dropped.
[[nodiscard]] std::optional<ProjectSaveFailure> saveProjectFile(
    const std::string& path, const SearchState& state, const FreeSpaceQuery& freeSpace,
    const StatusReport& report, const std::function<bool()>& beforeReplace = {});

// Whether a file of that path exists and is not empty; any failure counts as no.
bool FileExist(const std::string& path);

// The part of a backslash path after its last backslash and before the first dot that follows
// (C:\games\save.01.dat gives save). A name without a backslash gives the part before its
// first dot.
std::string RemoveBackSlash(std::string_view path);

}  // namespace trovelight
