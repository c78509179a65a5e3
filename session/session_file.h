// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_errors.h"
#include "platform/file_reading.h"
#include "session/search_session.h"

namespace trovelight {

// The command line keeps a search between two runs in a session file: the settings, the
// savegame's path and recorded length, the typed value, the lock, the candidates, what an undo
// brings back, and the last read (current and previous read are equal between passes).

// Why a session file could not be read or written.
struct SessionFailure {
    enum class Kind {
        Unreadable,
        NotASession,
        // Another program cut the file short or rewrote it while it was read.
        Changed,
        Unwritable,
        // The caller's last check, just before the new session would have replaced the old one,
        // said no.
        Withdrawn,
    };
    Kind kind;
    // What the file system reported, when it reported something.
    FileError error{0, ""};

    friend bool operator==(const SessionFailure&, const SessionFailure&) = default;
};

// Writes the session atomically. Once the data size is locked, only the bytes that the
// remaining candidates' values need are kept, when that is smaller than the whole read.
// `beforeReplace` runs once the new session is whole on disk, just before it takes the old
// one's place; if it returns false, the new session is dropped. A failed or withdrawn write
// leaves the previous session file untouched.
std::optional<SessionFailure> writeSession(const std::string& path, const SearchSession& session,
                                           const std::function<bool()>& beforeReplace = {});

// The session, or why it cannot be had: the file is missing or unreadable, it is corrupt or not
// a session at all (a named pipe or a device is not one), or it changed while it was read.
// `savegamePathRead` is told the savegame's path as soon as the header that holds it is found
// intact, before the bulk of the file (which may take a while): a caller can start opening the
// savegame meanwhile, and must still check that the session was read.
std::variant<SearchSession, SessionFailure> readSession(
    const std::string& path,
    const std::function<void(const std::string& savegamePath)>& savegamePathRead = {});

// A session file as a command found it. A session's read is mapped from its file rather than
// copied, so another program that cuts the file short or rewrites it in place changes what the
// command reads later (a part cut away reads as zeros; it cannot crash the program). Made
// before the session is read, the watch tells whether anything of the kind happened since: a
// command asks before it trusts what it computed, and before it saves.
class SessionFileWatch {
public:
    explicit SessionFileWatch(std::string path);
    bool unchanged() const;

private:
    std::string m_path;
    std::optional<FileIdentity> m_identity;
    std::uint64_t m_faults;
};

}  // namespace trovelight
