// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "search/search_state.h"

namespace trovelight::cli {

const std::string_view kUsage =
    "Usage:\n"
    "  trovelight-cli new SESSION SAVEGAME\n"
    "  trovelight-cli search SESSION [--size 1|2|3|4] [--signed|--unsigned]\n"
    "                                [--op lt|gt|le|ge|eq|ne] [--value TEXT | --previous]\n"
    "                                [--address dec0|dec1|hex] [--values dec|hex]\n"
    "  trovelight-cli reset SESSION\n"
    "  trovelight-cli export SESSION PROJECTFILE\n"
    "  trovelight-cli --help\n"
    "\n"
    "Finds where a game keeps a number in its savegame file. 'new' reads the savegame and\n"
    "makes every byte position a candidate; change the number in the game, save, and run\n"
    "'search' to keep the positions whose value changed the way you say. The search is kept\n"
    "in the SESSION file between runs; 'reset' starts it afresh on the same savegame.\n"
    "'export' writes the remaining candidates, with their byte at the last two reads, to a\n"
    "project file.\n"
    "\n"
    "Search options (each is remembered in the session):\n"
    "  --size N        bytes per value, little-endian (default 1)\n"
    "  --signed        read values as signed (two's complement)\n"
    "  --unsigned      read values as unsigned (default)\n"
    "  --op OP         keep a position when its new value is lt, gt, le, ge, eq (default)\n"
    "                  or ne the value it is compared with\n"
    "  --previous      compare with the value at the previous read (default)\n"
    "  --value TEXT    compare with a number, in decimal or as 0x followed by hexadecimal\n"
    "  --address FORM  addresses in the list: dec0 (first byte is 0), dec1 (default), hex\n"
    "  --values FORM   values in the list: dec or hex (default)\n"
    "\n"
    "Size and signedness are locked once a search has narrowed; 'reset' unlocks them.\n"
    "A command waits up to 2 seconds for another trovelight-cli to finish with the session.\n"
    "Exit status: 0 done, 1 wrong arguments or a locked setting, 2 a file could not be read\n"
    "or written, or the session stayed in use (the session is then left as it was).\n";

namespace {

template <std::size_t N>
std::optional<std::int16_t> codeOf(
    std::string_view word, const std::array<std::pair<std::string_view, std::int16_t>, N>& names) {
    for (const auto& [name, code] : names) {
        if (name == word) {
            return code;
        }
    }
    return std::nullopt;
}

constexpr std::array kSizes{std::pair<std::string_view, std::int16_t>{"1", DataSize::kOneByte},
                            std::pair<std::string_view, std::int16_t>{"2", DataSize::kTwoBytes},
                            std::pair<std::string_view, std::int16_t>{"3", DataSize::kThreeBytes},
                            std::pair<std::string_view, std::int16_t>{"4", DataSize::kFourBytes}};
constexpr std::array kOperators{
    std::pair<std::string_view, std::int16_t>{"lt", ComparisonType::kLessThan},
    std::pair<std::string_view, std::int16_t>{"gt", ComparisonType::kGreaterThan},
    std::pair<std::string_view, std::int16_t>{"le", ComparisonType::kLessOrEqual},
    std::pair<std::string_view, std::int16_t>{"ge", ComparisonType::kGreaterOrEqual},
    std::pair<std::string_view, std::int16_t>{"eq", ComparisonType::kEqual},
    std::pair<std::string_view, std::int16_t>{"ne", ComparisonType::kNotEqual}};
constexpr std::array kAddressForms{
    std::pair<std::string_view, std::int16_t>{"dec0", ShowAddressAs::kDecimalFrom0},
    std::pair<std::string_view, std::int16_t>{"dec1", ShowAddressAs::kDecimalFrom1},
    std::pair<std::string_view, std::int16_t>{"hex", ShowAddressAs::kHexadecimal}};
constexpr std::array kValueForms{
    std::pair<std::string_view, std::int16_t>{"dec", ShowValuesAs::kDecimal},
    std::pair<std::string_view, std::int16_t>{"hex", ShowValuesAs::kHexadecimal}};

UsageError usage(std::string message) {
    return {std::move(message) + " (see --help)"};
}

// An empty name is no file at all; the system would take it for the current folder, or refuse
// it only once the work is under way.
std::optional<UsageError> emptyFileName(std::span<const std::string_view> names) {
    if (std::ranges::any_of(names, &std::string_view::empty)) {
        return usage("a file name cannot be empty");
    }
    return std::nullopt;
}

class SearchParser {
public:
    explicit SearchParser(std::span<const std::string_view> arguments) : m_arguments(arguments) {}

    std::variant<Command, UsageError> parse(std::string session) {
        m_command.session = std::move(session);
        while (m_next < m_arguments.size()) {
            std::string_view option = m_arguments[m_next++];
            std::optional<std::string_view> attached;
            if (const auto equals = option.find('=');
                option.starts_with("--") && equals != std::string_view::npos) {
                attached = option.substr(equals + 1);
                option = option.substr(0, equals);
            }
            if (auto error = apply(option, attached)) {
                return *error;
            }
        }
        return Command{m_command};
    }

private:
    std::optional<UsageError> apply(std::string_view option,
                                    std::optional<std::string_view> attached) {
        const bool takesValue = option == "--size" || option == "--op" || option == "--value" ||
                                option == "--address" || option == "--values";
        if (!takesValue) {
            if (attached) {
                return usage(std::string(option) + " takes no value");
            }
            if (option == "--signed" || option == "--unsigned") {
                return set(m_command.dataType,
                           option == "--signed" ? DataType::kSigned : DataType::kUnsigned,
                           "--signed and --unsigned");
            }
            if (option == "--previous") {
                return set(m_command.compareTo, CompareTo::kPreviousValue,
                           "--value and --previous");
            }
            return usage("unknown option " + std::string(option));
        }
        if (!attached && m_next >= m_arguments.size()) {
            return usage(std::string(option) + " needs a value");
        }
        const std::string_view word = attached ? *attached : m_arguments[m_next++];
        if (option == "--value") {
            m_command.valueText = std::string(word);
            return set(m_command.compareTo, CompareTo::kEnteredValue, "--value and --previous");
        }
        if (option == "--size") {
            return setCode(m_command.dataSize, option, word, kSizes);
        }
        if (option == "--op") {
            return setCode(m_command.comparisonType, option, word, kOperators);
        }
        if (option == "--address") {
            return setCode(m_command.showAddressAs, option, word, kAddressForms);
        }
        return setCode(m_command.showValuesAs, option, word, kValueForms);
    }

    static std::optional<UsageError> set(std::optional<std::int16_t>& field, std::int16_t code,
                                         std::string_view exclusive) {
        if (field && *field != code) {
            return usage(std::string(exclusive) + " cannot be used together");
        }
        field = code;
        return std::nullopt;
    }

    template <std::size_t N>
    static std::optional<UsageError> setCode(
        std::optional<std::int16_t>& field, std::string_view option, std::string_view word,
        const std::array<std::pair<std::string_view, std::int16_t>, N>& names) {
        const auto code = codeOf(word, names);
        if (!code) {
            std::string choices;
            for (const auto& [name, value] : names) {
                choices += choices.empty() ? "" : ", ";
                choices += name;
            }
            return usage("bad value '" + std::string(word) + "' for " + std::string(option) +
                         ": expected " + choices);
        }
        field = code;
        return std::nullopt;
    }

    std::span<const std::string_view> m_arguments;
    std::size_t m_next = 0;
    SearchCommand m_command;
};

}  // namespace

std::variant<Command, UsageError> parseArguments(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return usage("no command given");
    }
    const std::string_view command = arguments[0];
    const auto operands = arguments.subspan(1);
    if (command == "--help" || command == "-h" || command == "help") {
        return Command{HelpCommand{}};
    }
    if (command == "new") {
        if (operands.size() != 2) {
            return usage("new needs SESSION and SAVEGAME");
        }
        if (auto error = emptyFileName(operands)) {
            return *error;
        }
        return Command{NewCommand{std::string(operands[0]), std::string(operands[1])}};
    }
    if (command == "reset") {
        if (operands.size() != 1) {
            return usage("reset needs SESSION and nothing else");
        }
        if (auto error = emptyFileName(operands)) {
            return *error;
        }
        return Command{ResetCommand{std::string(operands[0])}};
    }
    if (command == "export") {
        if (operands.size() != 2) {
            return usage("export needs SESSION and PROJECTFILE");
        }
        if (auto error = emptyFileName(operands)) {
            return *error;
        }
        return Command{ExportCommand{std::string(operands[0]), std::string(operands[1])}};
    }
    if (command == "search") {
        if (operands.empty() || operands[0].starts_with("--")) {
            return usage("search needs SESSION");
        }
        if (auto error = emptyFileName(operands.first(1))) {
            return *error;
        }
        return SearchParser(operands.subspan(1)).parse(std::string(operands[0]));
    }
    return usage("unknown command " + std::string(command));
}

}  // namespace trovelight::cli
