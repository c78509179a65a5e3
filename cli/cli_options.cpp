// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "search/search_state.h"

namespace trovelight::cli {

const std::string_view kUsage =
    "Usage:\n"
    "  trovelight-cli new SESSION SAVEGAME [options]\n"
    "  trovelight-cli search SESSION [options]\n"
    "                 [--increased-by N | --decreased-by N | --changed-by N]\n"
    "  trovelight-cli undo SESSION\n"
    "  trovelight-cli list SESSION\n"
    "  trovelight-cli reset SESSION\n"
    "  trovelight-cli set SESSION ADDRESS VALUE\n"
    "  trovelight-cli export SESSION PROJECTFILE\n"
    "  trovelight-cli find [value options] SAVEGAME=VALUE SAVEGAME=VALUE...\n"
    "  trovelight-cli --help | --version\n"
    "\n"
    "Finds where a game keeps a number in its savegame file. 'new' reads the savegame and\n"
    "makes every byte position a candidate; change the number in the game, save, and run\n"
    "'search' to keep the positions whose value changed the way you say. The search is kept\n"
    "in the SESSION file between runs. 'undo' takes back the last search, 'list' shows the\n"
    "candidates again, 'reset' starts afresh on the same savegame for another number.\n"
    "'set' writes VALUE into the savegame at ADDRESS (in the session's address form), after\n"
    "keeping the original beside it as SAVEGAME.<date>T<time>.bak.\n"
    "'export' writes the remaining candidates, with their byte, to a project file.\n"
    "'find' needs no session: it reads several savegames (save slots), each with the value\n"
    "the game shows for it, and prints the positions that hold that value in every one.\n"
    "\n"
    "Value options (remembered in the session, locked once a search has narrowed):\n"
    "  --size N        bytes per value: 1 (default), 2, 3, 4 or 8, whole numbers\n"
    "  --signed        read whole numbers as signed (two's complement)\n"
    "  --unsigned      read whole numbers as unsigned (default)\n"
    "  --float         IEEE 754 single-precision values (4 bytes)\n"
    "  --double        IEEE 754 double-precision values (8 bytes)\n"
    "  --little-endian least significant byte first, as PC games store values (default)\n"
    "  --big-endian    most significant byte first, as many console saves do\n"
    "\n"
    "Comparison options of new and search (remembered in the session):\n"
    "  --op OP         keep a position when its new value is lt, gt, le, ge, eq (default)\n"
    "                  or ne the value it is compared with\n"
    "  --previous      compare with the value at the previous read (default)\n"
    "  --value TEXT    compare with a number, in decimal or as 0x followed by hexadecimal;\n"
    "                  a floating value is a decimal number and = keeps what rounds to it\n"
    "\n"
    "Options of search for this pass only (not remembered):\n"
    "  --increased-by N, --decreased-by N, --changed-by N\n"
    "                  keep a position whose value went up, down, or either way by exactly\n"
    "                  N since the previous read (N in decimal or 0x hexadecimal)\n"
    "\n"
    "Display options (remembered in the session):\n"
    "  --address FORM  addresses in the list: dec0 (first byte is 0), dec1 (default), hex\n"
    "  --values FORM   values in the list: dec or hex (default)\n"
    "\n"
    "A command waits up to 2 seconds for another trovelight-cli to finish with the session.\n"
    "Exit status: 0 done, 1 wrong arguments, a locked setting or nothing to undo, 2 a file\n"
    "could not be read or written, or the session stayed in use (the session is then left as\n"
    "it was).\n";

const std::string_view kVersion = "trovelight-cli " TROVELIGHT_VERSION "\n";

namespace {

using Names = std::span<const std::pair<std::string_view, std::int16_t>>;

std::optional<std::int16_t> codeOf(std::string_view word, Names names) {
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
                            std::pair<std::string_view, std::int16_t>{"4", DataSize::kFourBytes},
                            std::pair<std::string_view, std::int16_t>{"8", DataSize::kEightBytes}};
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
std::optional<UsageError> emptyFileName(std::span<const std::string> names) {
    if (std::ranges::any_of(names, &std::string::empty)) {
        return usage("a file name cannot be empty");
    }
    return std::nullopt;
}

// Which options a command takes.
enum class Accepts { ValueKind, Comparison, Display, ChangeBy };

struct ChangeByName {
    std::string_view option;
    ChangeBy::Direction direction;
};
constexpr std::array kChangeByOptions{
    ChangeByName{"--increased-by", ChangeBy::Direction::Increased},
    ChangeByName{"--decreased-by", ChangeBy::Direction::Decreased},
    ChangeByName{"--changed-by", ChangeBy::Direction::Either}};

// Reads the options of a command, in any order among its operands (the words that are not
// options, nor an option's value).
class OptionParser {
public:
    OptionParser(std::span<const std::string_view> arguments, std::vector<Accepts> accepts)
        : m_arguments(arguments), m_accepts(std::move(accepts)) {}

    std::optional<UsageError> parse() {
        while (m_next < m_arguments.size()) {
            std::string_view option = m_arguments[m_next++];
            if (!option.starts_with("--")) {
                m_operands.emplace_back(option);
                continue;
            }
            std::optional<std::string_view> attached;
            if (const auto equals = option.find('='); equals != std::string_view::npos) {
                attached = option.substr(equals + 1);
                option = option.substr(0, equals);
            }
            if (auto error = apply(option, attached)) {
                return error;
            }
        }
        if (m_changeBy && (m_options.comparisonType || m_options.compareTo)) {
            return usage(std::string(m_changeByOption) +
                         " cannot be used together with --op, --value or --previous");
        }
        return std::nullopt;
    }

    const std::vector<std::string>& operands() const { return m_operands; }
    const SearchOptions& options() const { return m_options; }
    const std::optional<ChangeByOption>& changeBy() const { return m_changeBy; }

private:
    bool accepts(Accepts kind) const {
        return std::find(m_accepts.begin(), m_accepts.end(), kind) != m_accepts.end();
    }

    std::optional<UsageError> apply(std::string_view option,
                                    std::optional<std::string_view> attached) {
        const auto changeBy = std::find_if(kChangeByOptions.begin(), kChangeByOptions.end(),
                                           [&](const auto& name) { return name.option == option; });
        const bool known =
            changeBy != kChangeByOptions.end() ? accepts(Accepts::ChangeBy) : isAccepted(option);
        if (!known) {
            return usage("unknown option " + std::string(option));
        }
        const bool takesValue = changeBy != kChangeByOptions.end() || option == "--size" ||
                                option == "--op" || option == "--value" || option == "--address" ||
                                option == "--values";
        if (!takesValue) {
            if (attached) {
                return usage(std::string(option) + " takes no value");
            }
            return applySwitch(option);
        }
        if (!attached && m_next >= m_arguments.size()) {
            return usage(std::string(option) + " needs a value");
        }
        const std::string_view word = attached ? *attached : m_arguments[m_next++];
        if (changeBy != kChangeByOptions.end()) {
            if (m_changeBy) {
                return usage(std::string(m_changeByOption) + " and " + std::string(option) +
                             " cannot be used together");
            }
            m_changeByOption = option;
            m_changeBy = ChangeByOption{changeBy->direction, std::string(word)};
            return std::nullopt;
        }
        if (option == "--value") {
            m_options.valueText = std::string(word);
            return set(m_options.compareTo, CompareTo::kEnteredValue, "--value and --previous");
        }
        if (option == "--size") {
            if (auto error = setCode(m_options.dataSize, option, word, kSizes)) {
                return error;
            }
            return set(m_options.numberKind, NumberKind::kWholeNumber,
                       "--size and --float or --double");
        }
        if (option == "--op") {
            return setCode(m_options.comparisonType, option, word, kOperators);
        }
        if (option == "--address") {
            return setCode(m_options.showAddressAs, option, word, kAddressForms);
        }
        return setCode(m_options.showValuesAs, option, word, kValueForms);
    }

    bool isAccepted(std::string_view option) const {
        const auto groupOf = [](std::string_view name) -> std::optional<Accepts> {
            for (const std::string_view valueKind :
                 {"--size", "--signed", "--unsigned", "--float", "--double", "--big-endian",
                  "--little-endian"}) {
                if (name == valueKind) {
                    return Accepts::ValueKind;
                }
            }
            if (name == "--op" || name == "--value" || name == "--previous") {
                return Accepts::Comparison;
            }
            if (name == "--address" || name == "--values") {
                return Accepts::Display;
            }
            return std::nullopt;
        };
        const auto group = groupOf(option);
        return group && accepts(*group);
    }

    std::optional<UsageError> applySwitch(std::string_view option) {
        if (option == "--signed" || option == "--unsigned") {
            return set(m_options.dataType,
                       option == "--signed" ? DataType::kSigned : DataType::kUnsigned,
                       "--signed and --unsigned");
        }
        if (option == "--big-endian" || option == "--little-endian") {
            return set(m_options.byteOrder,
                       option == "--big-endian" ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian,
                       "--big-endian and --little-endian");
        }
        if (option == "--float" || option == "--double") {
            const std::int16_t size =
                option == "--float" ? DataSize::kFourBytes : DataSize::kEightBytes;
            if (auto error = set(m_options.numberKind, NumberKind::kFloatingPoint,
                                 "--size and --float or --double")) {
                return error;
            }
            return set(m_options.dataSize, size, "--float and --double");
        }
        return set(m_options.compareTo, CompareTo::kPreviousValue, "--value and --previous");
    }

    static std::optional<UsageError> set(std::optional<std::int16_t>& field, std::int16_t code,
                                         std::string_view exclusive) {
        if (field && *field != code) {
            return usage(std::string(exclusive) + " cannot be used together");
        }
        field = code;
        return std::nullopt;
    }

    static std::optional<UsageError> setCode(std::optional<std::int16_t>& field,
                                             std::string_view option, std::string_view word,
                                             Names names) {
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
    std::vector<Accepts> m_accepts;
    std::size_t m_next = 0;
    std::vector<std::string> m_operands;
    SearchOptions m_options;
    std::optional<ChangeByOption> m_changeBy;
    std::string_view m_changeByOption;
};

// A command that takes one SESSION and no option.
template <typename SessionCommand>
std::variant<Command, UsageError> sessionOnly(std::string_view name,
                                              std::span<const std::string_view> operands) {
    if (operands.size() != 1 || operands[0].starts_with("--")) {
        return usage(std::string(name) + " needs SESSION and nothing else");
    }
    const std::string session(operands[0]);
    if (auto error = emptyFileName({&session, 1})) {
        return *error;
    }
    return Command{SessionCommand{session}};
}

std::variant<Command, UsageError> parseFind(std::span<const std::string_view> operands) {
    OptionParser parser(operands, {Accepts::ValueKind, Accepts::Display});
    if (auto error = parser.parse()) {
        return *error;
    }
    if (parser.operands().empty()) {
        return usage("find needs SAVEGAME=VALUE pairs");
    }
    FindCommand find{parser.options(), {}};
    for (const std::string& pair : parser.operands()) {
        // The value is after the last '=', so a savegame's name may hold one.
        const auto equals = pair.rfind('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == pair.size()) {
            return usage("'" + pair + "' is not SAVEGAME=VALUE");
        }
        find.savegames.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
    }
    return Command{std::move(find)};
}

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
    if (command == "--version") {
        return Command{VersionCommand{}};
    }
    if (command == "reset") {
        return sessionOnly<ResetCommand>(command, operands);
    }
    if (command == "undo") {
        return sessionOnly<UndoCommand>(command, operands);
    }
    if (command == "list") {
        return sessionOnly<ListCommand>(command, operands);
    }
    if (command == "export") {
        if (operands.size() != 2) {
            return usage("export needs SESSION and PROJECTFILE");
        }
        const std::array<std::string, 2> names{std::string(operands[0]), std::string(operands[1])};
        if (auto error = emptyFileName(names)) {
            return *error;
        }
        return Command{ExportCommand{names[0], names[1]}};
    }
    if (command == "find") {
        return parseFind(operands);
    }
    if (command == "set") {
        // A value may start with '-' and is not an option here.
        if (operands.size() != 3) {
            return usage("set needs SESSION, ADDRESS and VALUE");
        }
        const std::string session(operands[0]);
        if (auto error = emptyFileName({&session, 1})) {
            return *error;
        }
        return Command{SetCommand{session, std::string(operands[1]), std::string(operands[2])}};
    }
    if (command == "new") {
        OptionParser parser(operands, {Accepts::ValueKind, Accepts::Comparison, Accepts::Display});
        if (auto error = parser.parse()) {
            return *error;
        }
        if (parser.operands().size() != 2) {
            return usage("new needs SESSION and SAVEGAME");
        }
        if (auto error = emptyFileName(parser.operands())) {
            return *error;
        }
        return Command{NewCommand{parser.operands()[0], parser.operands()[1], parser.options()}};
    }
    if (command == "search") {
        OptionParser parser(operands, {Accepts::ValueKind, Accepts::Comparison, Accepts::Display,
                                       Accepts::ChangeBy});
        if (auto error = parser.parse()) {
            return *error;
        }
        if (parser.operands().size() != 1) {
            return usage("search needs SESSION and nothing else but options");
        }
        if (auto error = emptyFileName(parser.operands())) {
            return *error;
        }
        return Command{SearchCommand{parser.operands()[0], parser.options(), parser.changeBy()}};
    }
    return usage("unknown command " + std::string(command));
}

}  // namespace trovelight::cli
