// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "search/narrowing.h"

namespace trovelight::cli {

struct HelpCommand {};
struct VersionCommand {};

// The option buttons a command clicks; each is optional. `--float` and `--double` set the data
// size together with the number kind.
struct SearchOptions {
    std::optional<std::int16_t> dataSize;
    std::optional<std::int16_t> dataType;
    std::optional<std::int16_t> numberKind;
    std::optional<std::int16_t> byteOrder;
    std::optional<std::int16_t> comparisonType;
    std::optional<std::int16_t> compareTo;
    std::optional<std::string> valueText;
    std::optional<std::int16_t> showAddressAs;
    std::optional<std::int16_t> showValuesAs;
};

struct NewCommand {
    std::string session;
    std::string savegame;
    SearchOptions options;
};

// `--increased-by N`, `--decreased-by N` or `--changed-by N`: a pass that compares the change
// since the previous read with N, in place of the stored comparison, for this command only. N is
// read once the session tells the number kind.
struct ChangeByOption {
    ChangeBy::Direction direction = ChangeBy::Direction::Either;
    std::string amountText;
};

struct SearchCommand {
    std::string session;
    SearchOptions options;
    std::optional<ChangeByOption> changeBy;
};

struct ResetCommand {
    std::string session;
};

struct UndoCommand {
    std::string session;
};

struct ListCommand {
    std::string session;
};

// Writes a value into the savegame at an address, after a backup.
struct SetCommand {
    std::string session;
    std::string address;
    std::string valueText;
};

struct ExportCommand {
    std::string session;
    std::string projectFile;
};

// A savegame and the value the game shows for it.
struct SavegameValue {
    std::string savegame;
    std::string valueText;
};

struct FindCommand {
    SearchOptions options;
    std::vector<SavegameValue> savegames;
};

using Command = std::variant<HelpCommand, VersionCommand, NewCommand, SearchCommand, ResetCommand,
                             UndoCommand, ListCommand, SetCommand, ExportCommand, FindCommand>;

// The command, or a one-line message naming what is wrong with the arguments.
struct UsageError {
    std::string message;
};

std::variant<Command, UsageError> parseArguments(std::span<const std::string_view> arguments);

extern const std::string_view kUsage;
extern const std::string_view kVersion;

}  // namespace trovelight::cli
