// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "platform/temporary_files.h"

int main(int argc, char** argv) {
    using namespace trovelight::cli;
    // A closed pipe on standard output is then a failed write, which a command answers by keeping
    // the old session, rather than a sudden end at an unknown point.
    std::signal(SIGPIPE, SIG_IGN);
    trovelight::removeTemporaryFilesOnExitSignals();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = parseArguments(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "trovelight-cli: " << error->message << '\n';
        return kExitUsage;
    }
    const int status = runCommand(std::get<Command>(parsed), std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout && status == kExitDone) {
        std::cerr << "trovelight-cli: cannot write to standard output\n";
        return kExitFileFailure;
    }
    return status;
}
