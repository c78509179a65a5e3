// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/narrowing.h"

namespace trovelight::cli {

// `--increased-by N`, `--decreased-by N` or `--changed-by N`: a pass that compares the change
// since the previous read with N, in place of the stored comparison, for this command only. N is
// read once the session tells the number kind.
struct ChangeByOption {
    ChangeBy::Direction direction = ChangeBy::Direction::Either;
    std::string amountText;

    friend bool operator==(const ChangeByOption&, const ChangeByOption&) = default;
};

// What a command's options set; each is optional, and each is set by the rows of the option
// table that name it. The first ones are the option buttons the command clicks; `--float` and
// `--double` set the data size together with the number kind.
struct CommandOptions {
    std::optional<std::int16_t> dataSize;
    std::optional<std::int16_t> dataType;
    std::optional<std::int16_t> numberKind;
    std::optional<std::int16_t> byteOrder;
    std::optional<std::int16_t> comparisonType;
    std::optional<std::int16_t> compareTo;
    std::optional<std::string> valueText;
    std::optional<std::int16_t> showAddressAs;
    std::optional<std::int16_t> showValuesAs;
    std::optional<ChangeByOption> changeBy;

    friend bool operator==(const CommandOptions&, const CommandOptions&) = default;
};

// The whole help, or that of one command (its name).
struct HelpCommand {
    std::string command;

    friend bool operator==(const HelpCommand&, const HelpCommand&) = default;
};

struct VersionCommand {
    friend bool operator==(const VersionCommand&, const VersionCommand&) = default;
};

struct NewCommand {
    std::string session;
    std::string savegame;
    CommandOptions options;

    friend bool operator==(const NewCommand&, const NewCommand&) = default;
};

struct SearchCommand {
    std::string session;
    CommandOptions options;

    friend bool operator==(const SearchCommand&, const SearchCommand&) = default;
};

struct ResetCommand {
    std::string session;

    friend bool operator==(const ResetCommand&, const ResetCommand&) = default;
};

struct UndoCommand {
    std::string session;

    friend bool operator==(const UndoCommand&, const UndoCommand&) = default;
};

struct ListCommand {
    std::string session;

    friend bool operator==(const ListCommand&, const ListCommand&) = default;
};

// Writes a value into the savegame at an address, after a backup.
struct SetCommand {
    std::string session;
    std::string address;
    std::string valueText;

    friend bool operator==(const SetCommand&, const SetCommand&) = default;
};

struct ExportCommand {
    std::string session;
    std::string projectFile;

    friend bool operator==(const ExportCommand&, const ExportCommand&) = default;
};

// A savegame and the value the game shows for it.
struct SavegameValue {
    std::string savegame;
    std::string valueText;

    friend bool operator==(const SavegameValue&, const SavegameValue&) = default;
};

struct FindCommand {
    CommandOptions options;
    std::vector<SavegameValue> savegames;

    friend bool operator==(const FindCommand&, const FindCommand&) = default;
};

using Command = std::variant<HelpCommand, VersionCommand, NewCommand, SearchCommand, ResetCommand,
                             UndoCommand, ListCommand, SetCommand, ExportCommand, FindCommand>;

// The command, or a one-line message naming what is wrong with the arguments.
struct UsageError {
    std::string message;

    friend bool operator==(const UsageError&, const UsageError&) = default;
};

// Reads the arguments after the program's name. Options start with "--" and may come anywhere
// among the operands; an option's value is the next argument or follows '=' in the same one
// (`--size 2`, `--size=2`); "--" ends the options, so that every argument after it is an
// operand, even one that starts with "--".
std::variant<Command, UsageError> parseArguments(std::span<const std::string_view> arguments);

// What --help prints: the whole help for an empty name, else that of the command so named.
std::string helpText(std::string_view command);

extern const std::string_view kVersion;

}  // namespace trovelight::cli
