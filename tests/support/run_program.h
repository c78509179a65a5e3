// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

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

}  // namespace trovelight::testing
