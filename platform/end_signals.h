// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <array>
#include <csignal>

namespace trovelight {

// The signals that ask a program to end: Ctrl+C, kill's default, a terminal closed under it.
inline constexpr std::array<int, 3> kEndSignals{SIGINT, SIGTERM, SIGHUP};

// Ends the process by a signal with that signal's own action, as if nothing had caught it, so
// that whoever started the program learns how it ended. Safe in a signal handler.
inline void endBySignal(int number) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    ::raise(number);
}

}  // namespace trovelight
