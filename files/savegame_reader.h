// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "platform/file_errors.h"
#include "search/narrowing.h"
#include "search/snapshot.h"

namespace trovelight {

// The largest savegame a search can handle: positions are 32-bit signed numbers.
inline constexpr std::int64_t kLargestSavegame = 2147483647;

// Why a savegame could not be read.
struct SavegameFailure {
    enum class Kind { FileSystem, Empty, TooLarge };
    Kind kind;
    FileError error{0, ""};

    friend bool operator==(const SavegameFailure&, const SavegameFailure&) = default;
};

// A savegame opened for reading only (the savegame is never written) and measured. A large one
// is read on another core from the moment it is opened: opening it early lets the read overlap
// with whatever the program does before it needs the content.
class OpenedSavegame {
public:
    // An empty file or one of 2 GiB or more is refused.
    [[nodiscard]] static std::variant<OpenedSavegame, SavegameFailure> open(
        const std::string& path);

    OpenedSavegame(OpenedSavegame&&) noexcept;
    OpenedSavegame& operator=(OpenedSavegame&&) = delete;
    // Stops a read that nobody waits for.
    ~OpenedSavegame();

    // The file whole; `progress` hears of every few megabytes read.
    [[nodiscard]] std::variant<Snapshot, SavegameFailure> read(
        const ProgressReport& progress = {}) &&;

private:
    struct Reading;
    explicit OpenedSavegame(std::unique_ptr<Reading> reading);

    std::unique_ptr<Reading> m_reading;
};

// Reads a savegame front to back through one small buffer used over and over, so that no
// memory the size of the file is needed: `starting` hears the file's length before the first
// piece, `take` gets every piece in order and returns false to stop the read. The length read,
// less than the one told when the file shrank while it was read (or when `take` stopped it).
// An empty file or one of 2 GiB or more is refused before `starting`.
[[nodiscard]] std::variant<std::int32_t, SavegameFailure> streamSavegame(
    const std::string& path, const std::function<void(std::int32_t length)>& starting,
    const std::function<bool(std::span<const std::uint8_t> piece)>& take);

// Opens and reads a savegame whole.
[[nodiscard]] std::variant<Snapshot, SavegameFailure> readSavegame(
    const std::string& path, const ProgressReport& progress = {});

}  // namespace trovelight
