// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "files/savegame_reader.h"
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

// Writes a session atomically, and can take the read it will hold straight from the savegame:
// the savegame then streams into the new session file through a small buffer while it is read,
// and the disk takes the write meanwhile, instead of the whole file first filling fresh memory
// and then being written. Once the data size is locked, only the bytes that the remaining
// candidates' values need are kept, when that is smaller than the whole read. Nothing takes the
// old session's place before commit().
class SessionWriter {
public:
    explicit SessionWriter(std::string path);
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;
    ~SessionWriter();

    // Reads the savegame that `session` names, for the step it is about to take. When the
    // session will keep the whole read, the read goes into the new session file and is mapped
    // back from there. When it will keep only the bytes of a few candidates (a pass once the
    // size is locked), only those are read, at their places: the rest of the read holds zeros
    // and costs no memory. A later call starts over: only the last read can be kept this way.
    std::variant<Snapshot, SavegameFailure> readSavegameFor(const SearchSession& session);

    // Writes `session`, or what the read above has not written of it, and puts it in place of
    // the old one. `beforeReplace` runs once the new session is whole on disk, just before it
    // takes the old one's place; if it returns false, the new session is dropped. A failed or
    // withdrawn write leaves the previous session file untouched.
    std::optional<SessionFailure> commit(const SearchSession& session,
                                         const std::function<bool()>& beforeReplace = {});

private:
    struct StreamedRead;
    struct PartialRead;
    std::string m_path;
    std::unique_ptr<StreamedRead> m_streamed;
    std::unique_ptr<PartialRead> m_partial;
};

// SessionWriter(path).commit(session, beforeReplace).
std::optional<SessionFailure> writeSession(const std::string& path, const SearchSession& session,
                                           const std::function<bool()>& beforeReplace = {});

// The session, or why it cannot be had: the file is missing or unreadable, it is corrupt or not
// a session at all (a named pipe or a device is not one), or it changed while it was read.
std::variant<SearchSession, SessionFailure> readSession(const std::string& path);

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
