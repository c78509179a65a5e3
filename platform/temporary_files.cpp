// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/temporary_files.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "platform/end_signals.h"

namespace trovelight {
namespace {

// The records, read by a signal handler: a fixed table, each name whole before it is marked
// recorded.
enum RecordState : int { kFree, kFilling, kRecorded };
// A slot goes from kFree to kFilling to kRecorded; the handler reads only kRecorded slots, so it
// never sees a half-copied name.
struct Record {
    std::atomic<int> state{kFree};
    std::array<char, PATH_MAX> path{};
};
// At most 16 files are recorded at once; a 17th goes unrecorded.
constexpr std::size_t kMostRecords = 16;
std::array<Record, kMostRecords> records;

// This one set serves both to hold the signals back and as the handler's mask.
sigset_t exitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// The acquire load pairs with the constructor's release store, so the path's bytes are complete
// before they are unlinked.
void onExitSignal(int signal) {
    for (const Record& record : records) {
        if (record.state.load(std::memory_order_acquire) == kRecorded) {
            ::unlink(record.path.data());
        }
    }
    // Held back while this runs, the signal ends the program once the handler returns.
    endBySignal(signal);
}

}  // namespace

ExitSignalsHeldBack::ExitSignalsHeldBack() {
    const sigset_t exitSignals = exitSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &exitSignals, &m_before);
}

ExitSignalsHeldBack::~ExitSignalsHeldBack() {
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

// A slot number of kMostRecords means no slot was taken; a name that cannot fit with its
// terminator goes unrecorded.
TemporaryFileRecord::TemporaryFileRecord(const std::string& path) : m_slot(kMostRecords) {
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (std::size_t slot = 0; slot < kMostRecords; ++slot) {
        Record& record = records[slot];
        int expected = kFree;
        // The compare-exchange claims a free slot, so two threads never fill the same one.
        if (record.state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(record.path.data(), path.c_str(), path.size() + 1);
            record.state.store(kRecorded, std::memory_order_release);
            m_slot = slot;
            return;
        }
    }
}

// Only a slot this record took is freed.
TemporaryFileRecord::~TemporaryFileRecord() {
    if (m_slot < kMostRecords) {
        records[m_slot].state.store(kFree, std::memory_order_release);
    }
}

void removeTemporaryFilesOnExitSignals() {
    for (const int signal : kEndSignals) {
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        // Signals found ignored are left ignored.
        if (before.sa_handler != SIG_IGN) {
            struct sigaction action {};
            action.sa_handler = onExitSignal;
            // The other exit signals are held back while the handler runs, so they do not
            // interrupt it.
            action.sa_mask = exitSignalSet();
            ::sigaction(signal, &action, nullptr);
        }
    }
}

}  // namespace trovelight
