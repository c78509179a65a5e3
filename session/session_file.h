// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_errors.h"
#include "session/search_session.h"

namespace trovelight {

// The command line keeps a search between two runs in a session file: the settings, the
// savegame's path and recorded length, the typed value, the lock, the candidates and the last
// read (current and previous read are equal between passes).

// Why a session file could not be read or written.
struct SessionFailure {
    enum class Kind { Unreadable, NotASession, Unwritable };
    Kind kind;
    // What the file system reported, when it reported something.
    FileError error{0, ""};

    friend bool operator==(const SessionFailure&, const SessionFailure&) = default;
};

// Writes the session atomically. Once the data size is locked, only the bytes that the
// remaining candidates' values need are kept, when that is smaller than the whole read.
// A failed write leaves the previous session file untouched.
std::optional<SessionFailure> writeSession(const std::string& path, const SearchSession& session);

// The session, or why it cannot be had: the file is missing or unreadable, or it is corrupt or
// not a session at all.
// `savegamePathRead` is told the savegame's path as soon as it is read, before the bulk of the
// file (which may take a while) and before the file is found intact: a caller can start opening
// the savegame meanwhile, and must still check that the session was read.
std::variant<SearchSession, SessionFailure> readSession(
    const std::string& path,
    const std::function<void(const std::string& savegamePath)>& savegamePathRead = {});

}  // namespace trovelight
