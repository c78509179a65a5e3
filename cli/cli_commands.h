// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <iosfwd>

#include "cli/cli_options.h"

namespace trovelight::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFileFailure = 2;

// Runs one command. Standard output gets the program's messages, counts and result rows;
// `errors` gets progress texts, notes and failures.
int runCommand(const Command& command, std::ostream& output, std::ostream& errors);

}  // namespace trovelight::cli
