// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <memory>

#include "platform/end_signals.h"
#include "platform/file_descriptor.h"

namespace trovelight {

// Turns SIGTERM, SIGINT and SIGHUP, the signals that ask a program to end (a logout without a
// session manager, Ctrl+C in the terminal, the terminal closing), into a request handled in the
// event loop, where the window can end as it does when the user closes it. The handler only
// writes the signal's number to a pipe; a notifier on the pipe's other end emits endRequested.
// One at a time: the handler writes to the pipe of the one that exists.
class QtEndSignals final : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on, except one that was ignored when the program started
    // (nohup ignores SIGHUP): it stays ignored. Without a pipe, the signals keep their action.
    QtEndSignals();
    // Puts back the handlers that were there before.
    ~QtEndSignals() override;
    QtEndSignals(const QtEndSignals&) = delete;
    QtEndSignals& operator=(const QtEndSignals&) = delete;

    // The first signal caught, 0 while none has been.
    int caught() const { return m_caught; }
    // Ends the process by the signal caught, with that signal's own action, so that whoever
    // started the program learns how it ended. Returns at once when none was caught.
    void endByCaughtSignal() const;

signals:
    // Emitted in the event loop for the first signal caught; the ones after change nothing.
    void endRequested();

private:
    explicit QtEndSignals(std::array<int, 2> pipe);
    void readPipe();

    FileDescriptor m_readEnd;
    FileDescriptor m_writeEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::array<struct sigaction, kEndSignals.size()> m_before{};
    std::array<bool, kEndSignals.size()> m_installed{};
    int m_caught = 0;
};

}  // namespace trovelight
