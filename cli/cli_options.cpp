// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "search/search_state.h"

namespace trovelight::cli {

// Turns the command-line words into either a Command or a UsageError, and builds the --help text
// from the same constant tables, so the parser and the help always describe the same options.
// parseArguments takes the command name first and then walks the remaining words: each word
// starting with "--" goes to applyOption, which finds it in kOptions, checks that the command's
// bit is in its mask, reads its value (after '=' or from the next word), turns fixed words into
// codes and calls the option's setter on one shared CommandOptions. Other words become operands.
// After the loop, checkTogether rejects clashing options, and the command's make function checks
// the operand count and builds the Command. TROVELIGHT_VERSION must expand to a string literal for
// kVersion's concatenation to compile.
const std::string_view kVersion = "trovelight-cli " TROVELIGHT_VERSION "\n";

namespace {

using Outcome = std::optional<UsageError>;
using Names = std::span<const std::pair<std::string_view, std::int16_t>>;

// Maps the word after --size to its DataSize code. The order here is the order choicesText uses in
// an error, e.g. "expected 1, 2, 3, 4, 8".
constexpr std::array kSizes{std::pair<std::string_view, std::int16_t>{"1", DataSize::kOneByte},
                            std::pair<std::string_view, std::int16_t>{"2", DataSize::kTwoBytes},
                            std::pair<std::string_view, std::int16_t>{"3", DataSize::kThreeBytes},
                            std::pair<std::string_view, std::int16_t>{"4", DataSize::kFourBytes},
                            std::pair<std::string_view, std::int16_t>{"8", DataSize::kEightBytes}};
// codeOf compares words with ==, so the match is exact and case-sensitive: "EQ" is rejected.
constexpr std::array kOperators{
    std::pair<std::string_view, std::int16_t>{"lt", ComparisonType::kLessThan},
    std::pair<std::string_view, std::int16_t>{"gt", ComparisonType::kGreaterThan},
    std::pair<std::string_view, std::int16_t>{"le", ComparisonType::kLessOrEqual},
    std::pair<std::string_view, std::int16_t>{"ge", ComparisonType::kGreaterOrEqual},
    std::pair<std::string_view, std::int16_t>{"eq", ComparisonType::kEqual},
    std::pair<std::string_view, std::int16_t>{"ne", ComparisonType::kNotEqual}};
// "hex" is in both this table and kValueForms. Each option searches only its own table, so the
// same word gives a different code for --address and for --values.
constexpr std::array kAddressForms{
    std::pair<std::string_view, std::int16_t>{"dec0", ShowAddressAs::kDecimalFrom0},
    std::pair<std::string_view, std::int16_t>{"dec1", ShowAddressAs::kDecimalFrom1},
    std::pair<std::string_view, std::int16_t>{"hex", ShowAddressAs::kHexadecimal}};
constexpr std::array kValueForms{
    std::pair<std::string_view, std::int16_t>{"dec", ShowValuesAs::kDecimal},
    std::pair<std::string_view, std::int16_t>{"hex", ShowValuesAs::kHexadecimal}};

// Every usage error ends with the same hint, e.g. usage("no command given") gives "no command
// given (see --help)".
UsageError usage(std::string message) {
    return {std::move(message) + " (see --help)"};
}

// A choice that another option of the same command may already have made otherwise.
Outcome choose(std::optional<std::int16_t>& field, std::int16_t code, std::string_view together) {
    // Repeating the same choice passes, because the field already holds that code (e.g. "--signed
    // --signed"). Only a different code fails: for "--float --double", numberKind agrees, but
    // dataSize 4 against 8 gives "--float and --double cannot be used together".
    if (field && *field != code) {
        return usage(std::string(together) + " cannot be used together");
    }
    // Assigned even when unchanged, so the first use of an option fills the field that later
    // options are checked against.
    field = code;
    return std::nullopt;
}

// One direction of a change by an amount; the last of one option counts, two directions
// contradict each other.
Outcome changeBy(CommandOptions& options, ChangeBy::Direction direction, std::string_view amount) {
    // Repeating one direction is not a clash, and the last amount wins: "--increased-by 5
    // --increased-by 7" keeps "7".
    if (options.changeBy && options.changeBy->direction != direction) {
        return usage("only one of --increased-by, --decreased-by and --changed-by can be used");
    }
    options.changeBy = ChangeByOption{direction, std::string(amount)};
    return std::nullopt;
}

// ---- The commands ----

// One bit a command, so that an option names the commands that take it.
enum CommandBit : unsigned {
    // Each command gets its own bit, so an option's command mask is an OR of these. For example,
    // kReadsValues is 1 | 2 | 128 = 131.
    kNew = 1U << 0U,
    kSearch = 1U << 1U,
    kUndo = 1U << 2U,
    kList = 1U << 3U,
    kReset = 1U << 4U,
    kSet = 1U << 5U,
    kExport = 1U << 6U,
    kFind = 1U << 7U,
};

// ---- The options ----

// The headings of --help, in their order.
enum class OptionGroup { ValueKind, Comparison, ThisPass, Display };

// One heading of the help: its title and the note printed in brackets after it. optionsHelp walks
// kGroupHeadings rather than the enum, so the array's order is the print order.
struct GroupHeading {
    OptionGroup group;
    std::string_view title;
    std::string_view remembered;
};
// An option whose group had no entry here would never be printed. Each of the four groups has one.
constexpr std::array kGroupHeadings{
    GroupHeading{OptionGroup::ValueKind, "Value options",
                 "remembered, locked once a search has narrowed"},
    GroupHeading{OptionGroup::Comparison, "Comparison options", "remembered in the session"},
    GroupHeading{OptionGroup::ThisPass, "Options for this pass only", "not remembered"},
    GroupHeading{OptionGroup::Display, "Display options", "remembered in the session"},
};

// An option's value as the parser read it: the word, and its code when the option takes one of
// a fixed set of words.
struct OptionWord {
    std::string_view text;
    // Stays 0 for options whose value is free text, and for options that take no value, which are
    // set with {}.
    std::int16_t code = 0;
};

// One option: its name, its heading in --help, the commands that take it, the name of its value
// in --help (none for an option that takes no value), the words its value may be (none: any
// text), its line of help, and what it sets.
struct OptionSpec {
    std::string_view name;
    OptionGroup group;
    // An OR of CommandBit values. applyOption refuses the option for any command whose bit is not
    // in it.
    unsigned commands;
    // An empty valueName is how applyOption tells that an option takes no value.
    std::string_view valueName;
    // Empty means any text is accepted, and word.code stays 0.
    Names choices;
    std::string_view help;
    // Returns a UsageError to stop parsing, or nullopt. It is called once for each time the option
    // appears.
    Outcome (*set)(CommandOptions& options, OptionWord word);
};

// The choices of an option whose value may be any text, or that takes none.
constexpr Names kNoChoices{};

// No option names undo, list, reset, set or export, so applyOption refuses every option for those
// five commands.
constexpr unsigned kReadsValues = kNew | kSearch | kFind;
constexpr unsigned kNarrows = kNew | kSearch;

// Looked up by exact name, with the first match winning. The order here is also the order of the
// rows under each heading in the help.
constexpr std::array kOptions{
    OptionSpec{"--size", OptionGroup::ValueKind, kReadsValues, "N", kSizes,
               "bytes per value: 1 (default), 2, 3, 4 or 8, whole numbers",
               [](CommandOptions& options, OptionWord word) {
                   // dataSize is written directly, so the last --size wins ("--size 4 --size 8"
                   // keeps 8). numberKind goes through choose, so --size together with --float or
                   // --double fails whichever comes first.
                   options.dataSize = word.code;
                   return choose(options.numberKind, NumberKind::kWholeNumber,
                                 "--size and --float or --double");
               }},
    OptionSpec{"--signed", OptionGroup::ValueKind, kReadsValues, "", kNoChoices,
               "read whole numbers as signed (two's complement)",
               [](CommandOptions& options, OptionWord) {
                   // Only signed against unsigned is checked; nothing here rejects --signed with
                   // --float.
                   return choose(options.dataType, DataType::kSigned, "--signed and --unsigned");
               }},
    OptionSpec{"--unsigned", OptionGroup::ValueKind, kReadsValues, "", kNoChoices,
               "read whole numbers as unsigned (default)",
               [](CommandOptions& options, OptionWord) {
                   return choose(options.dataType, DataType::kUnsigned, "--signed and --unsigned");
               }},
    OptionSpec{"--float", OptionGroup::ValueKind, kReadsValues, "", kNoChoices,
               "IEEE 754 single-precision values (4 bytes)",
               [](CommandOptions& options, OptionWord) {
                   // The number kind is checked before the size, so "--size 2 --float" is reported
                   // as a size/float clash rather than as a clash of two sizes.
                   if (auto error = choose(options.numberKind, NumberKind::kFloatingPoint,
                                           "--size and --float or --double")) {
                       return error;
                   }
                   // Fixing the size through choose is what makes --float and --double clash,
                   // since their kinds agree.
                   return choose(options.dataSize, DataSize::kFourBytes, "--float and --double");
               }},
    OptionSpec{"--double", OptionGroup::ValueKind, kReadsValues, "", kNoChoices,
               "IEEE 754 double-precision values (8 bytes)",
               [](CommandOptions& options, OptionWord) {
                   if (auto error = choose(options.numberKind, NumberKind::kFloatingPoint,
                                           "--size and --float or --double")) {
                       return error;
                   }
                   return choose(options.dataSize, DataSize::kEightBytes, "--float and --double");
               }},
    OptionSpec{"--little-endian", OptionGroup::ValueKind, kReadsValues, "", kNoChoices,
               "least significant byte first, as PC games store values (default)",
               [](CommandOptions& options, OptionWord) {
                   // Either order of the two byte-order options hits this check through the shared
                   // field.
                   return choose(options.byteOrder, ByteOrder::kLittleEndian,
                                 "--big-endian and --little-endian");
               }},
    OptionSpec{"--big-endian", OptionGroup::ValueKind, kReadsValues, "", kNoChoices,
               "most significant byte first, as many console saves do",
               [](CommandOptions& options, OptionWord) {
                   return choose(options.byteOrder, ByteOrder::kBigEndian,
                                 "--big-endian and --little-endian");
               }},
    OptionSpec{"--op", OptionGroup::Comparison, kNarrows, "OP", kOperators,
               "keep a position when its new value is lt, gt, le, ge, eq (default) or ne the "
               "value it is compared with",
               [](CommandOptions& options, OptionWord word) -> Outcome {
                   // No clash check: the last --op wins. Its clash with the change-by options is
                   // found later by checkTogether.
                   options.comparisonType = word.code;
                   return std::nullopt;
               }},
    OptionSpec{"--previous", OptionGroup::Comparison, kNarrows, "", kNoChoices,
               "compare with the value at the previous read (default)",
               [](CommandOptions& options, OptionWord) {
                   return choose(options.compareTo, CompareTo::kPreviousValue,
                                 "--value and --previous");
               }},
    OptionSpec{"--value", OptionGroup::Comparison, kNarrows, "NUMBER", kNoChoices,
               "compare with this number; a floating-point value is kept by = when it rounds to "
               "it at the decimal places written",
               [](CommandOptions& options, OptionWord word) {
                   // Stored as unparsed text. A second --value replaces it and passes choose
                   // because the code is the same: "--value 3 --value 5" keeps "5".
                   options.valueText = std::string(word.text);
                   return choose(options.compareTo, CompareTo::kEnteredValue,
                                 "--value and --previous");
               }},
    OptionSpec{"--increased-by", OptionGroup::ThisPass, kSearch, "N", kNoChoices,
               "keep a position whose value went up by exactly N since the previous read",
               [](CommandOptions& options, OptionWord word) {
                   // Only search takes the three change-by options; each goes through changeBy
                   // with its own direction.
                   return changeBy(options, ChangeBy::Direction::Increased, word.text);
               }},
    OptionSpec{"--decreased-by", OptionGroup::ThisPass, kSearch, "N", kNoChoices,
               "keep a position whose value went down by exactly N since the previous read",
               [](CommandOptions& options, OptionWord word) {
                   return changeBy(options, ChangeBy::Direction::Decreased, word.text);
               }},
    OptionSpec{"--changed-by", OptionGroup::ThisPass, kSearch, "N", kNoChoices,
               "keep a position whose value went up or down by exactly N since the previous "
               "read; none of these three goes with --op, --value or --previous",
               [](CommandOptions& options, OptionWord word) {
                   return changeBy(options, ChangeBy::Direction::Either, word.text);
               }},
    OptionSpec{"--address", OptionGroup::Display, kReadsValues, "FORM", kAddressForms,
               "addresses in the list: dec0 (first byte is 0), dec1 (default), hex",
               [](CommandOptions& options, OptionWord word) -> Outcome {
                   // Display forms have no clash check; the last one given wins.
                   options.showAddressAs = word.code;
                   return std::nullopt;
               }},
    OptionSpec{"--values", OptionGroup::Display, kReadsValues, "FORM", kValueForms,
               "values in the list: dec or hex (default)",
               [](CommandOptions& options, OptionWord word) -> Outcome {
                   options.showValuesAs = word.code;
                   return std::nullopt;
               }},
};

// What no single option can check: options that contradict each other.
Outcome checkTogether(const CommandOptions& options) {
    // Runs once after every argument is read, so the order does not matter: "--op gt
    // --increased-by 2" and the reverse both fail.
    if (options.changeBy && (options.comparisonType || options.compareTo)) {
        return usage(
            "--increased-by, --decreased-by and --changed-by cannot be used together "
            "with --op, --value or --previous");
    }
    return std::nullopt;
}

// ---- The commands' operands ----

// An empty name is no file at all; the system would take it for the current folder, or refuse
// it only once the work is under way.
Outcome emptyFileName(std::span<const std::string> names) {
    // Checks only the names it is given; operandCount passes just the operands that are file
    // names.
    if (std::ranges::any_of(names, &std::string::empty)) {
        return usage("a file name cannot be empty");
    }
    return std::nullopt;
}

struct CommandSpec;
using Operands = std::vector<std::string>;
using Parsed = std::variant<Command, UsageError>;

// One command: its name, its operands as the synopsis shows them, what it does (for its own
// --help), whether it reads numbers (its help then says how they are written), and how its
// operands and options become the command.
struct CommandSpec {
    // Matched exactly against the first argument, and used in the error messages and usage lines.
    std::string_view name;
    // Tested against each option's commands mask, and ORed by helpText to list the options of
    // every command.
    CommandBit bit;
    std::string_view synopsis;
    std::string_view summary;
    // When true, the command's own help adds kNumbers, the text on how numbers are written.
    bool readsNumbers;
    // Receives the operands and options by value so it can move them into the Command. Commands
    // that take no options ignore them; they are always empty, since applyOption refuses every
    // option for those commands.
    Parsed (*make)(const CommandSpec& spec, Operands operands, CommandOptions options);
};

// Checks that there are `count` operands, the first `files` of them names of files.
Outcome operandCount(const Operands& operands, std::size_t count, std::size_t files,
                     std::string_view needs) {
    // The count must match exactly; both too few and too many give the command's own message.
    if (operands.size() != count) {
        return usage(std::string(needs));
    }
    // Only the first `files` operands are tested, so set's ADDRESS and VALUE are not checked for
    // emptiness here.
    return emptyFileName(std::span(operands).first(files));
}

// Shared by undo, list and reset, whose only operand is the session file; the template argument
// picks the Command alternative.
template <typename SessionCommand>
Parsed sessionOnly(const CommandSpec& spec, Operands operands, CommandOptions) {
    if (auto error = operandCount(operands, 1, 1,
                                  std::string(spec.name) + " needs SESSION and nothing else")) {
        return *error;
    }
    return Command{SessionCommand{std::move(operands[0])}};
}

Parsed makeNew(const CommandSpec&, Operands operands, CommandOptions options) {
    // Both operands are files, so both are checked for being empty.
    if (auto error = operandCount(operands, 2, 2, "new needs SESSION and SAVEGAME")) {
        return *error;
    }
    return Command{NewCommand{std::move(operands[0]), std::move(operands[1]), std::move(options)}};
}

Parsed makeSearch(const CommandSpec&, Operands operands, CommandOptions options) {
    // Any second operand is refused, including a stray word meant as an option value.
    if (auto error =
            operandCount(operands, 1, 1, "search needs SESSION and nothing else but options")) {
        return *error;
    }
    return Command{SearchCommand{std::move(operands[0]), std::move(options)}};
}

Parsed makeSet(const CommandSpec&, Operands operands, CommandOptions) {
    // Three operands, but only SESSION counts as a file name; ADDRESS and VALUE are passed on as
    // text.
    if (auto error = operandCount(operands, 3, 1, "set needs SESSION, ADDRESS and VALUE")) {
        return *error;
    }
    return Command{
        SetCommand{std::move(operands[0]), std::move(operands[1]), std::move(operands[2])}};
}

Parsed makeExport(const CommandSpec&, Operands operands, CommandOptions) {
    // Both SESSION and PROJECTFILE are files, so both must be non-empty.
    if (auto error = operandCount(operands, 2, 2, "export needs SESSION and PROJECTFILE")) {
        return *error;
    }
    return Command{ExportCommand{std::move(operands[0]), std::move(operands[1])}};
}

Parsed makeFind(const CommandSpec&, Operands operands, CommandOptions options) {
    // No operand count applies here, but at least one pair is needed.
    if (operands.empty()) {
        return usage("find needs one or more SAVEGAME=VALUE pairs");
    }
    FindCommand find{std::move(options), {}};
    for (const std::string& pair : operands) {
        // The value is after the last '=', so a savegame's name may hold one.
        const auto equals = pair.rfind('=');
        // Rejects a pair with no '=', an empty name ("=5") and an empty value ("save="). For
        // example, "slot=1=42" gives the name "slot=1" and the value "42".
        if (equals == std::string::npos || equals == 0 || equals + 1 == pair.size()) {
            return usage("'" + pair + "' is not SAVEGAME=VALUE");
        }
        // Keeps the pairs in the order given; the value stays text here.
        find.savegames.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
    }
    return Command{std::move(find)};
}

// The order here is the order of the usage lines in the full help and of the names listed by
// commandNames.
constexpr std::array kCommands{
    CommandSpec{"new", kNew, "SESSION SAVEGAME [options]",
                "Reads SAVEGAME and makes every byte position a candidate. The search is kept in "
                "the SESSION file between runs.",
                true, makeNew},
    CommandSpec{"search", kSearch, "SESSION [options]",
                "Reads the savegame again and keeps the positions whose value changed the way "
                "the options say: change the number in the game, save, then search.",
                true, makeSearch},
    CommandSpec{"undo", kUndo, "SESSION", "Takes back the last search.", false,
                sessionOnly<UndoCommand>},
    CommandSpec{"list", kList, "SESSION", "Shows the candidates again; changes nothing.", false,
                sessionOnly<ListCommand>},
    CommandSpec{"reset", kReset, "SESSION",
                "Starts afresh on the same savegame, for another number.", false,
                sessionOnly<ResetCommand>},
    CommandSpec{"set", kSet, "SESSION ADDRESS VALUE",
                "Writes VALUE into the savegame at ADDRESS (in the session's address form), "
                "after keeping the original beside it as SAVEGAME.<date>T<time>.bak.",
                true, makeSet},
    CommandSpec{"export", kExport, "SESSION PROJECTFILE",
                "Writes the remaining candidates, with their byte, to a project file.", false,
                makeExport},
    CommandSpec{"find", kFind, "[options] SAVEGAME=VALUE...",
                "Needs no session: reads one or more savegames (save slots), each with the value "
                "the game shows for it, and prints the positions that hold that value in every "
                "one.",
                true, makeFind},
};

// ---- Reading the arguments ----

std::optional<std::int16_t> codeOf(std::string_view word, Names names) {
    // A linear search of a few entries; the first equal name wins.
    for (const auto& [name, code] : names) {
        if (name == word) {
            return code;
        }
    }
    return std::nullopt;
}

// Joins the words with ", " for error messages, e.g. kValueForms gives "dec, hex".
std::string choicesText(Names names) {
    std::string choices;
    for (const auto& [name, code] : names) {
        choices += choices.empty() ? "" : ", ";
        choices += name;
    }
    return choices;
}

// Applies the option `argument` (with its value after '=', if any) for `command`; takes its
// value from the arguments at `next` when it needs one and has none attached.
Outcome applyOption(const CommandSpec& command, std::string_view argument,
                    std::span<const std::string_view> arguments, std::size_t& next,
                    CommandOptions& options) {
    // Split at the first '=', so "--value=a=b" has the value "a=b". "--value=" attaches an empty
    // value instead of taking the next word.
    std::optional<std::string_view> attached;
    if (const auto equals = argument.find('='); equals != std::string_view::npos) {
        attached = argument.substr(equals + 1);
        argument = argument.substr(0, equals);
    }
    // Searched after the value is stripped, so "--size=4" finds "--size".
    const auto* option = std::ranges::find(kOptions, argument, &OptionSpec::name);
    if (option == kOptions.end()) {
        return usage("unknown option " + std::string(argument));
    }
    // A known option for the wrong command gets its own message, e.g. "--op is not an option of
    // find".
    if ((option->commands & command.bit) == 0) {
        return usage(std::string(argument) + " is not an option of " + std::string(command.name));
    }
    if (option->valueName.empty()) {
        // "--signed=" is refused too, since an empty value still counts as attached.
        if (attached) {
            return usage(std::string(argument) + " takes no value");
        }
        return option->set(options, {});
    }
    // The next word is taken as the value even when it starts with "--": "--value --op" makes
    // "--op" the value.
    if (!attached && next >= arguments.size()) {
        return usage(std::string(argument) + " needs a value");
    }
    // Incrementing `next` consumes the value, so parseArguments' loop does not read it again as an
    // operand.
    OptionWord word{attached ? *attached : arguments[next++]};
    if (!option->choices.empty()) {
        const auto code = codeOf(word.text, option->choices);
        if (!code) {
            return usage("bad value '" + std::string(word.text) + "' for " + std::string(argument) +
                         ": expected " + choicesText(option->choices));
        }
        // Only options with fixed words get a code; free-text values keep code 0.
        word.code = *code;
    }
    return option->set(options, word);
}

}  // namespace

// arguments[0] must be the command itself, not the program's name.
std::variant<Command, UsageError> parseArguments(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return usage("no command given");
    }
    const std::string_view name = arguments[0];
    // These three and --version are recognised only in first place; after a command, --help gives
    // that command's help.
    if (name == "--help" || name == "-h" || name == "help") {
        return Command{HelpCommand{}};
    }
    if (name == "--version") {
        return Command{VersionCommand{}};
    }
    // The name must match exactly; "--new" or "NEW" is an unknown command.
    const auto* command = std::ranges::find(kCommands, name, &CommandSpec::name);
    if (command == kCommands.end()) {
        return usage("unknown command " + std::string(name));
    }
    Operands operands;
    CommandOptions options;
    bool optionsEnded = false;
    // `next` is advanced both here and by applyOption when an option takes its value from the next
    // word.
    for (std::size_t next = 1; next < arguments.size();) {
        const std::string_view argument = arguments[next++];
        // A word with a single dash, such as "-5" or "-h", is an operand. After "--", every word
        // is, even "--help".
        if (optionsEnded || !argument.starts_with("--")) {
            operands.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            // Returns at once, so options after it are not checked, though an earlier bad option
            // has already returned. "--help=x" does not match and goes to applyOption as an
            // unknown option.
            return Command{HelpCommand{std::string(name)}};
        } else if (auto error = applyOption(*command, argument, arguments, next, options)) {
            return *error;
        }
    }
    // Options are checked for clashes before operands, so a clash is reported even when the
    // operands are wrong too.
    if (auto error = checkTogether(options)) {
        return *error;
    }
    return command->make(*command, std::move(operands), std::move(options));
}

// ---- Help ----

namespace {

// Lines are filled up to this width, so a line may be exactly 80 characters.
constexpr std::size_t kHelpWidth = 80;
// Column where option descriptions start; option labels sit to its left.
constexpr std::size_t kDescriptionColumn = 20;

// `lead`, then the words of `text` from `column` on, wrapped at the help's width with the
// lines carried over starting at `column`. A lead that leaves less than two spaces before the
// column has a line of its own.
std::string wrapped(std::string lead, std::string_view text, std::size_t column) {
    std::string result;
    std::string line = std::move(lead);
    // The lead stays on its line only if it leaves at least two spaces before the column. So
    // line.resize below only pads, never cuts. For example, "  --increased-by N" is 18 characters
    // and 18 + 2 = 20 is not above 20, so it stays with two spaces of padding.
    if (!line.empty() && line.size() + 2 > column) {
        result += line + '\n';
        line.clear();
    }
    bool first = true;
    // Words are split on single spaces. A word longer than the room left still goes on a line of
    // its own and runs past the width.
    for (std::size_t at = 0; at < text.size();) {
        // find returns npos for the last word; the min clamps it to the text's end.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            // The first word always joins the lead's line, after padding to the column. With
            // column 0 and an empty lead, this adds nothing.
            line.resize(column, ' ');
            first = false;
        } else if (line.size() + 1 + word.size() <= kHelpWidth) {
            line += ' ';
        } else {
            result += line + '\n';
            // A carried-over line starts with `column` spaces so the text stays aligned under the
            // first line.
            line.assign(column, ' ');
        }
        line += word;
    }
    return result + line + '\n';
}

// Prefixes the program name, e.g. "  trovelight-cli undo SESSION".
std::string usageLine(const CommandSpec& command) {
    return "  trovelight-cli " + std::string(command.name) + ' ' + std::string(command.synopsis) +
           '\n';
}

// The names of the commands in `bits`: "new, search, find".
std::string commandNames(unsigned bits) {
    // Follows kCommands' order, not the order of the bits.
    std::string text;
    for (const CommandSpec& command : kCommands) {
        if ((bits & command.bit) != 0) {
            text += text.empty() ? "" : ", ";
            text += command.name;
        }
    }
    return text;
}

// The options that the commands in `bits` take, under their headings; with `naming`, each
// heading names the commands that take its options.
std::string optionsHelp(unsigned bits, bool naming) {
    std::string text;
    for (const GroupHeading& heading : kGroupHeadings) {
        // ORs the full masks of the options shown, so a heading names every command that takes any
        // of its options. In the full help, Comparison gives "new, search" and Options for this
        // pass only gives "search".
        unsigned takenBy = 0;
        std::string rows;
        for (const OptionSpec& option : kOptions) {
            if (option.group == heading.group && (option.commands & bits) != 0) {
                takenBy |= option.commands;
                std::string label(2, ' ');
                label += option.name;
                if (!option.valueName.empty()) {
                    label += ' ';
                    label += option.valueName;
                }
                rows += wrapped(std::move(label), option.help, kDescriptionColumn);
            }
        }
        // Headings with no matching option are left out. For undo, for example, the whole options
        // part is empty.
        if (rows.empty()) {
            continue;
        }
        text += '\n';
        text += heading.title;
        text += " (";
        if (naming) {
            text += commandNames(takenBy) + "; ";
        }
        text += heading.remembered;
        text += "):\n" + rows;
    }
    return text;
}

// Wrapped at column 0 in the full help only.
constexpr std::string_view kIntroduction =
    "Finds where a game keeps a number in its savegame file. 'new' reads the savegame and makes "
    "every byte position a candidate; change the number in the game, save, and run 'search' to "
    "keep the positions whose value changed the way you say. The search is kept in the SESSION "
    "file between runs. 'undo' takes back the last search, 'list' shows the candidates again, "
    "'reset' starts afresh on the same savegame for another number. 'set' writes VALUE into the "
    "savegame at ADDRESS (in the session's address form), after keeping the original beside it "
    "as SAVEGAME.<date>T<time>.bak. 'export' writes the remaining candidates, with their byte, "
    "to a project file. 'find' needs no session: it reads several savegames (save slots), each "
    "with the value the game shows for it, and prints the positions that hold that value in "
    "every one.";

// Shown in the full help, and in a command's own help when readsNumbers is true.
constexpr std::string_view kNumbers =
    "Numbers (VALUE, --value, N) are written in decimal (120, -5), or as 0x followed by "
    "hexadecimal digits (0x78); a floating-point value in decimal (99.5, -1.25e3). How the "
    "session shows values does not change how they are read: 'set SESSION ADDRESS 10' writes "
    "ten, also where the list shows hexadecimal.";

// Already broken into lines, so it is appended as it stands rather than wrapped.
constexpr std::string_view kClosing =
    "A command waits up to 2 seconds for another trovelight-cli to finish with the session.\n"
    "Exit status: 0 done, 1 wrong arguments, a locked setting or nothing to undo, 2 a file\n"
    "could not be read or written, or the session stayed in use (the session is then left as\n"
    "it was).\n";

}  // namespace

std::string helpText(std::string_view name) {
    const auto* command = std::ranges::find(kCommands, name, &CommandSpec::name);
    // A name that matches no command gives the full help, with every command's usage line and the
    // options of all of them.
    if (command == kCommands.end()) {
        std::string text = "Usage:\n";
        // The OR of every command's bit, so optionsHelp shows every option, and `naming` adds the
        // commands to each heading.
        unsigned every = 0;
        for (const CommandSpec& each : kCommands) {
            text += usageLine(each);
            every |= each.bit;
        }
        text +=
            "  trovelight-cli COMMAND --help\n"
            "  trovelight-cli --help | --version\n\n";
        return text + wrapped("", kIntroduction, 0) + optionsHelp(every, true) + '\n' +
               wrapped("", kNumbers, 0) + '\n' + std::string(kClosing);
    }
    // A single command's help shows only that command's options, without naming commands in the
    // headings, since all of them belong to this one.
    std::string text = "Usage:\n" + usageLine(*command) + '\n' + wrapped("", command->summary, 0) +
                       optionsHelp(command->bit, false) + '\n';
    if (command->readsNumbers) {
        text += wrapped("", kNumbers, 0) + '\n';
    }
    return text + std::string(kClosing);
}

}  // namespace trovelight::cli
