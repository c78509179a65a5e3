// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>

namespace trovelight {

// Temporary files that a signal ending the program must not leave behind: a file of hundreds of
// megabytes, half-written when the user pressed Ctrl+C, would stay forever. A writer records a
// file's name for as long as the file exists.

// Holds back SIGINT, SIGTERM and SIGHUP in this thread while it lives, so that a file is created,
// renamed or removed together with the change of its record, never one without the other.
class ExitSignalsHeldBack {
public:
    ExitSignalsHeldBack();
    ExitSignalsHeldBack(const ExitSignalsHeldBack&) = delete;
    ExitSignalsHeldBack& operator=(const ExitSignalsHeldBack&) = delete;
    ~ExitSignalsHeldBack();

private:
    sigset_t m_before;
};

// A file's name, recorded for removal while this lives (if too many are recorded at once, the
// file goes unrecorded).
class TemporaryFileRecord {
public:
    explicit TemporaryFileRecord(const std::string& path);
    TemporaryFileRecord(const TemporaryFileRecord&) = delete;
    TemporaryFileRecord& operator=(const TemporaryFileRecord&) = delete;
    ~TemporaryFileRecord();

private:
    std::size_t m_slot;
};

// From now on SIGINT, SIGTERM and SIGHUP remove every recorded file and then end the program as
// they would have. A signal that the program was started ignoring (nohup) stays ignored.
void removeTemporaryFilesOnExitSignals();

}  // namespace trovelight
