// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "session/search_session.h"

namespace trovelight {

// The command line keeps a search between two runs in a session file: the settings, the
// savegame's path and recorded length, the typed value, the lock, the candidates and the last
// read (current and previous read are equal between passes).

// Writes the session atomically. Once the data size is locked, only the bytes that the
// remaining candidates' values need are kept, when that is smaller than the whole read.
// Returns the message for a failed write; the previous session file is then untouched.
std::optional<std::string> writeSession(const std::string& path, const SearchSession& session);

// The message for a missing, unreadable, corrupt or foreign file, or the session.
// `savegamePathRead` is told the savegame's path as soon as it is read, before the bulk of the
// file (which may take a while) and before the file is found intact: a caller can start opening
// the savegame meanwhile, and must still check that the session was read.
std::variant<SearchSession, std::string> readSession(
    const std::string& path,
    const std::function<void(const std::string& savegamePath)>& savegamePathRead = {});

}  // namespace trovelight
