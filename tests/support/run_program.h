// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace trovelight::testing {

struct ProgramRun {
    int exitStatus = -1;
    std::string output;
    std::string errors;
};

// Runs a program with arguments (no shell) and collects its standard output, standard error
// and exit status.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments);

// Starts a program with the given descriptors as its standard output and error, every signal
// at its default action (a test may send one), and returns its process id.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                   int output, int errors);

// How a started program ended: its exit status (-1 if a signal ended it) or the signal. One
// still running after `timeout` is killed with SIGKILL.
struct ProgramEnd {
    int exitStatus = -1;
    int signal = 0;
};
ProgramEnd waitForProgram(pid_t program, std::chrono::seconds timeout = std::chrono::seconds(300));

}  // namespace trovelight::testing
