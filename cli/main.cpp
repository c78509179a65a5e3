// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_options.h"

int main(int argc, char** argv) {
    using namespace trovelight::cli;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = parseArguments(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "trovelight-cli: " << error->message << '\n';
        return kExitUsage;
    }
    const int status = runCommand(std::get<Command>(parsed), std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : kExitFileFailure;
}
