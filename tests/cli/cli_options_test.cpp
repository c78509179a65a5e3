// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli/cli_options.h"
#include "search/search_state.h"

namespace trovelight::cli {
namespace {

using Arguments = std::vector<std::string_view>;

// Expected options for a --size argument: the size, and with it whole-number values.
CommandOptions sizeOf(std::int16_t size) {
    CommandOptions options;
    options.dataSize = size;
    options.numberKind = NumberKind::kWholeNumber;
    return options;
}

// Default options changed by the given callable; the auto parameter lets each lambda below be
// passed as its own type.
CommandOptions withOptions(auto set) {
    CommandOptions options;
    set(options);
    return options;
}

// The arguments after the program's name, and the command they make or a text that the
// refusal holds.
struct Case {
    Arguments arguments;
    // A Command is compared whole with ==; a string need only appear inside the refusal's message.
    std::variant<Command, std::string> expected;
};

TEST(ParseArguments, ReadsEachCommandWithItsOptionsOrSaysWhatIsWrong) {
    // The options that --size 2 yields, shared by several cases.
    const CommandOptions two = sizeOf(DataSize::kTwoBytes);
    const std::vector<Case> cases{
        // A value after '=' or in the next argument.
        {{"search", "s", "--size=2"}, SearchCommand{"s", two}},
        {{"search", "--size", "2", "s"}, SearchCommand{"s", two}},
        {{"search", "s", "--op=ge"}, SearchCommand{"s", withOptions([](CommandOptions& o) {
                                                       // --op=ge becomes the greater-or-equal comparison;
                                                       // every other field keeps its default.
                                                       o.comparisonType =
                                                           ComparisonType::kGreaterOrEqual;
                                                   })}},
        {{"search", "s", "--value", "-5"}, SearchCommand{"s", withOptions([](CommandOptions& o) {
                                                             // A value starting with '-' after --value is taken
                                                             // as the value, not as an option, and it also makes
                                                             // the search compare to the entered value.
                                                             o.valueText = "-5";
                                                             o.compareTo = CompareTo::kEnteredValue;
                                                         })}},
        {{"search", "s", "--value=a=b"}, SearchCommand{"s", withOptions([](CommandOptions& o) {
                                                           // Only the first '=' ends the option's name; the
                                                           // rest, "a=b", is the value.
                                                           o.valueText = "a=b";
                                                           o.compareTo = CompareTo::kEnteredValue;
                                                       })}},
        {{"search", "s", "--decreased-by", "5"},
         SearchCommand{"s", withOptions([](CommandOptions& o) {
                           // The direction comes from the option's name, and the amount is kept as
                           // text, not yet read as a number.
                           o.changeBy = ChangeByOption{ChangeBy::Direction::Decreased, "5"};
                       })}},
        {{"search", "s", "--size"}, "--size needs a value"},
        {{"search", "s", "--signed=yes"}, "--signed takes no value"},
        {{"search", "s", "--size=5"}, "bad value '5' for --size: expected 1, 2, 3, 4, 8"},
        {{"search", "s", "--op", "gte"}, "bad value 'gte' for --op: expected lt, gt, le, ge"},
        // Options that contradict each other, and a repeated option: the last one counts.
        {{"new", "s", "g", "--float", "--size", "4"},
         "--size and --float or --double cannot be used together"},
        {{"new", "s", "g", "--size", "8", "--double"},
         "--size and --float or --double cannot be used together"},
        {{"new", "s", "g", "--float", "--double"}, "--float and --double cannot be used together"},
        {{"search", "s", "--signed", "--unsigned"}, "--signed and --unsigned cannot be used"},
        {{"search", "s", "--value", "5", "--previous"}, "--value and --previous cannot be used"},
        {{"search", "s", "--size", "4", "--size=2"}, SearchCommand{"s", two}},
        {{"search", "s", "--signed", "--signed"},
         SearchCommand{"s", withOptions([](auto& o) { o.dataType = DataType::kSigned; })}},
        {{"search", "s", "--changed-by", "1", "--changed-by", "2"},
         SearchCommand{"s", withOptions([](CommandOptions& o) {
                           // Given twice, --changed-by keeps the later amount, 2.
                           o.changeBy = ChangeByOption{ChangeBy::Direction::Either, "2"};
                       })}},
        {{"search", "s", "--changed-by", "1", "--increased-by", "2"},
         "only one of --increased-by, --decreased-by and --changed-by"},
        {{"search", "s", "--op", "lt", "--increased-by", "2"},
         "cannot be used together with --op, --value or --previous"},
        // An option of another command, and one of no command.
        {{"new", "s", "g", "--changed-by", "1"}, "--changed-by is not an option of new"},
        {{"find", "--op", "lt", "a.sav=1"}, "--op is not an option of find"},
        {{"undo", "s", "--size", "2"}, "--size is not an option of undo"},
        {{"search", "s", "--frobnicate"}, "unknown option --frobnicate"},
        // "--" ends the options: what follows is an operand, whatever it looks like.
        {{"new", "--", "--x", "-y"}, NewCommand{"--x", "-y", {}}},
        {{"search", "--size", "2", "--", "--help"}, SearchCommand{"--help", two}},
        {{"find", "--size=2", "--", "--x=5", "a=b.sav=7"},
         FindCommand{two, {{"--x", "5"}, {"a=b.sav", "7"}}}},
        {{"find", "--", "a.sav=1", "--"}, "'--' is not SAVEGAME=VALUE"},
        {{"set", "s", "1", "-5"}, SetCommand{"s", "1", "-5"}},
        {{"set", "--", "--s", "0x10", "-5"}, SetCommand{"--s", "0x10", "-5"}},
        {{"set", "s", "1", "--5"}, "unknown option --5"},
        // Help, for all commands or for one.
        {{"--help"}, HelpCommand{}},
        {{"search", "--help"}, HelpCommand{"search"}},
        {{"find", "--size", "2", "--help", "no=pair"}, HelpCommand{"find"}},
        {{"--version"}, VersionCommand{}},
        // Operands.
        {{"undo", "s"}, UndoCommand{"s"}},
        {{"list", "s"}, ListCommand{"s"}},
        {{"reset", "s"}, ResetCommand{"s"}},
        {{"export", "s", "p.tlp"}, ExportCommand{"s", "p.tlp"}},
        {{"find", "a.sav=1", "b.sav=0x2"}, FindCommand{{}, {{"a.sav", "1"}, {"b.sav", "0x2"}}}},
        {{"find"}, "find needs one or more SAVEGAME=VALUE pairs"},
        {{"find", "a.sav"}, "'a.sav' is not SAVEGAME=VALUE"},
        {{"find", "=1"}, "'=1' is not SAVEGAME=VALUE"},
        {{"find", "a.sav="}, "'a.sav=' is not SAVEGAME=VALUE"},
        {{"new", "s"}, "new needs SESSION and SAVEGAME"},
        {{"reset", "s", "t"}, "reset needs SESSION and nothing else"},
        {{"set", "s", "1"}, "set needs SESSION, ADDRESS and VALUE"},
        {{"new", "s", ""}, "a file name cannot be empty"},
        {{"set", "", "1", "2"}, "a file name cannot be empty"},
        {{"export", "s", ""}, "a file name cannot be empty"},
        {{}, "no command given"},
        {{"frob"}, "unknown command frob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto parsed = parseArguments(c.arguments);
        // A Command in expected means the arguments must parse to exactly that command.
        if (const auto* expected = std::get_if<Command>(&c.expected)) {
            // Stops the case if parsing refused and prints the reason; this also keeps std::get
            // below from throwing on the wrong alternative.
            ASSERT_TRUE(std::holds_alternative<Command>(parsed))
                << std::get<UsageError>(parsed).message;
            EXPECT_TRUE(std::get<Command>(parsed) == *expected);
        } else {
            ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
            const std::string& message = std::get<UsageError>(parsed).message;
            // Only a part of the message is checked, so its wording around that part may vary.
            EXPECT_NE(message.find(std::get<std::string>(c.expected)), std::string::npos)
                << message;
            // Every refusal, whatever its reason, ends by pointing to --help.
            EXPECT_TRUE(message.ends_with(" (see --help)")) << message;
        }
    }
}

// The options that a help lists, each at the start of its own line.
std::set<std::string> listedOptions(const std::string& help) {
    std::set<std::string> options;
    std::istringstream lines(help);
    // Only lines beginning with two spaces and "--" name an option.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  --")) {
            // From "  --size N ...", the substring starts past the two spaces and runs to the next
            // space, giving "--size"; with no space after the option, find gives npos and substr
            // stops at the end of the line.
            options.insert(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return options;
}

// The general help must list every option, and each command's help must list exactly the options
// that command takes.
TEST(ParseArguments, EachCommandsHelpListsTheOptionsItTakes) {
    // helpText with an empty command is the help for all commands.
    const std::set<std::string> every = listedOptions(helpText(""));
    ASSERT_TRUE(every.contains("--size"));
    std::set<std::string> listedByCommands;
    for (const std::string_view command :
         {"new", "search", "undo", "list", "reset", "set", "export", "find"}) {
        SCOPED_TRACE(command);
        const std::string help = helpText(command);
        // Each command's help begins with a usage line naming the command.
        EXPECT_TRUE(help.starts_with("Usage:\n  trovelight-cli " + std::string(command) + ' '))
            << help;
        const std::set<std::string> listed = listedOptions(help);
        listedByCommands.insert(listed.begin(), listed.end());
        for (const std::string& option : every) {
            // The "1" gives a value to options that need one, so the check turns only on whether
            // the command takes the option.
            const Arguments arguments{command, option, "1"};
            const auto parsed = parseArguments(arguments);
            const auto* error = std::get_if<UsageError>(&parsed);
            const bool refused =
                error != nullptr && error->message.find("is not an option of") != std::string::npos;
            // An option is refused as not the command's own exactly when that command's help does
            // not list it.
            EXPECT_EQ(refused, !listed.contains(option)) << option;
        }
    }
    // The union of the commands' lists must be the general list, so no option is listed only in
    // the general help.
    EXPECT_EQ(listedByCommands, every);
}

}  // namespace
}  // namespace trovelight::cli
