// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace trovelight::cli {

struct HelpCommand {};

struct NewCommand {
    std::string session;
    std::string savegame;
};

// The option buttons a search clicks before its pass; each is optional.
struct SearchCommand {
    std::string session;
    std::optional<std::int16_t> dataSize;
    std::optional<std::int16_t> dataType;
    std::optional<std::int16_t> comparisonType;
    std::optional<std::int16_t> compareTo;
    std::optional<std::string> valueText;
    std::optional<std::int16_t> showAddressAs;
    std::optional<std::int16_t> showValuesAs;
};

struct ResetCommand {
    std::string session;
};

struct ExportCommand {
    std::string session;
    std::string projectFile;
};

using Command = std::variant<HelpCommand, NewCommand, SearchCommand, ResetCommand, ExportCommand>;

// The command, or a one-line message naming what is wrong with the arguments.
struct UsageError {
    std::string message;
};

std::variant<Command, UsageError> parseArguments(std::span<const std::string_view> arguments);

extern const std::string_view kUsage;

}  // namespace trovelight::cli
