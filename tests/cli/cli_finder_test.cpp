// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temporary_folder.h"

// The commands and options that go past the window: change by an amount, undo, list, wider
// values, several saves at once.
namespace trovelight {
namespace {

using testing::ProgramRun;
using testing::readAll;
using testing::runProgram;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;

// Closing text printed after a search's rows when two or more candidates are left; in these tests
// a count of 1 is followed by kOneLeft instead, and a count of 0 by other text.
constexpr const char* kReadComplete =
    "Read complete. Now, modify the value in the game,\nsave, and search again!\n";
// Closing text of a search that leaves exactly one candidate, as in every "1 found(s)" expectation
// for search here.
constexpr const char* kOneLeft =
    "The address that you has been searching maybe it's in the list!\n";

// Each test gets a fresh temporary folder holding the savegame game.sav and the session
// money.session. The helpers run the program named by TROVELIGHT_CLI as a separate process, so
// every check goes through its exit status and printed text.
class Finder : public ::testing::Test {
protected:
    // Returns one run's exit status, output and errors, the fields exitStatus, output and errors
    // that the tests read.
    static ProgramRun run(const std::vector<std::string>& arguments) {
        return runProgram(TROVELIGHT_CLI, arguments);
    }
    // Writes the savegame, then runs new SESSION SAVEGAME followed by the given options, so the
    // options for size, kind and display are given when the session is made.
    void startOn(const Bytes& bytes, std::vector<std::string> options = {}) {
        saveGame(bytes);
        std::vector<std::string> arguments{"new", session, savegame};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProgramRun started = run(arguments);
        ASSERT_EQ(started.exitStatus, 0) << started.errors;
    }
    // Stands for the game saving again: the next search reads these bytes as the new state.
    void saveGame(const Bytes& bytes) { folder.write("game.sav", bytes); }
    // Puts the command and session before the options; options is taken by value, so the insert
    // changes only this copy.
    ProgramRun search(std::vector<std::string> options) {
        options.insert(options.begin(), {"search", session});
        return run(options);
    }

    // Declared before session and savegame, whose initializers call folder.file; members are built
    // in declaration order, so folder must already exist when they are.
    TemporaryFolder folder;
    std::string session = folder.file("money.session");
    std::string savegame = folder.file("game.sav");
};

// --version prints the program's name and version on one line and exits with 0.
TEST_F(Finder, VersionNamesTheProgram) {
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.output, "trovelight-cli 1.0\n");
}

// Money at position 3 goes from 500 to 450 to 400; the other words change otherwise.
TEST_F(Finder, DecreasedByKeepsOnlyThatChangeAndUndoTakesATypoBack) {
    // Three little-endian 2-byte words at positions 1, 3 and 5, counting from 1: 500, 500 and 0.
    // The next save makes them 450, 450 and 50.
    startOn({0xF4, 0x01, 0xF4, 0x01, 0x00, 0x00}, {"--size", "2", "--values", "dec"});
    saveGame({0xC2, 0x01, 0xC2, 0x01, 0x32, 0x00});
    // Rows are address, current value, previous value: the words at 1 and 3 went from 500 to 450,
    // a drop of exactly 50, while the word at 5 rose by 50 and is dropped.
    const ProgramRun down = search({"--decreased-by", "50"});
    EXPECT_EQ(down.exitStatus, 0) << down.errors;
    EXPECT_EQ(down.output, std::string("2 found(s)\n"
                                       "00000001\t450\t500\n"
                                       "00000003\t450\t500\n") +
                               kReadComplete);

    // A typo: it went down by 50 again, not by 5. Nothing is kept and the search restarts.
    saveGame({0x90, 0x01, 0x90, 0x01, 0x00, 0x00});
    // From 450 to 400 is a drop of 50, not 5, so neither candidate passes; the first 12 characters
    // hold the zero count and the first letter of the text printed after it.
    const ProgramRun typo = search({"--decreased-by", "5"});
    EXPECT_EQ(typo.exitStatus, 0) << typo.errors;
    EXPECT_EQ(typo.output.substr(0, 12), "0 found(s)\nN");

    // Undo brings back the two candidates from before the typo; both columns then show 400.
    const ProgramRun undone = run({"undo", session});
    EXPECT_EQ(undone.exitStatus, 0) << undone.errors;
    EXPECT_EQ(undone.output,
              "2 found(s)\n"
              "00000001\t400\t400\n"
              "00000003\t400\t400\n");
    // A second undo in a row fails: exit status 1, nothing on the output and the reason on errors.
    const ProgramRun again = run({"undo", session});
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_EQ(again.output, "");
    EXPECT_EQ(again.errors, "Nothing to undo.\n");

    // The change-by pass left the stored comparison as it was: = against the previous read.
    saveGame({0x90, 0x01, 0x5E, 0x01, 0x00, 0x00});
    // With no options the search reuses the stored comparison: the word at 1 stays 400 and is
    // kept, the word at 3 becomes 350 (0x015E) and is dropped.
    const ProgramRun same = search({});
    EXPECT_EQ(same.output, std::string("1 found(s)\n00000001\t400\t400\n") + kOneLeft);
}

// Unsigned bytes 0, 255, 10 and 128 become 255, 0, 11 and 127: positions 1 and 2 change by 255 in
// opposite directions, positions 3 and 4 by only 1.
TEST_F(Finder, ChangedByTakesEitherDirectionWithoutWrapAround) {
    startOn({0, 255, 10, 128}, {"--values", "dec"});
    saveGame({255, 0, 11, 127});
    // The amount is measured on the values in either direction, so 255 to 0 counts as a change of
    // 255 and not as a one-byte step.
    const ProgramRun unsignedBytes = search({"--changed-by", "255"});
    EXPECT_EQ(unsignedBytes.output, std::string("2 found(s)\n"
                                                "00000001\t255\t0\n"
                                                "00000002\t0\t255\n") +
                                        kReadComplete);

    // A second new on the same session path starts over with signed bytes: the same files read 0,
    // -1, 10, -128 before and -1, 0, 11, 127 after.
    startOn({0, 255, 10, 128}, {"--signed", "--values", "dec"});
    saveGame({255, 0, 11, 127});
    // The amount may be hexadecimal: 0xFF is 255, and only position 4 rose by it, from -128 to
    // 127; position 2 rose by just 1.
    const ProgramRun signedBytes = search({"--increased-by", "0xFF"});
    EXPECT_EQ(signedBytes.output, std::string("1 found(s)\n00000004\t127\t-128\n") + kOneLeft);
}

// Each case is a search whose arguments are refused: a negative, non-numeric, empty or fractional
// amount, a change-by mixed with --op, --value or --previous, or two different change-by options.
TEST_F(Finder, ChangeByArgumentsThatAreWrong) {
    startOn({1, 2, 3});
    // Snapshot of the session's bytes, compared after the loop to show that no refused search
    // wrote to it.
    const Bytes before = readAll(session);
    const std::vector<std::vector<std::string>> cases{
        {"--increased-by", "-5"},
        {"--increased-by", "abc"},
        {"--increased-by", ""},
        {"--decreased-by", "1.5"},
        {"--increased-by", "1", "--op", "lt"},
        {"--changed-by", "1", "--value", "4"},
        {"--changed-by", "1", "--previous"},
        {"--changed-by", "1", "--increased-by", "2"},
    };
    for (const auto& options : cases) {
        SCOPED_TRACE(::testing::PrintToString(options));
        const ProgramRun refused = search(options);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.output, "");
    }
    EXPECT_EQ(readAll(session), before);
    // new takes no change-by option at all and also exits with 1.
    EXPECT_EQ(run({"new", session, savegame, "--changed-by", "1"}).exitStatus, 1);
}

// A change of a whole number is at most its highest value less its lowest; an amount beyond is
// refused with the range, before the savegame is read.
TEST_F(Finder, AnAmountBeyondTheValuesRangeIsRefused) {
    // The options for new, the amount option with its text, and the range that the refusal must
    // name.
    struct Case {
        std::vector<std::string> kind;
        std::vector<std::string> amount;
        std::string range;  // empty: the amount is taken
    };
    // The limit is the highest value less the lowest: 255 for one byte, 16777215 for three,
    // 18446744073709551615 for eight. A signed byte spans -128 to 127, still 255 apart, so 255 is
    // taken. An amount past 64 bits, such as 18446744073709551617, gets the same range message.
    const std::vector<Case> cases{
        {{}, {"--changed-by", "256"}, "1-byte values change by 0 to 255"},
        {{}, {"--increased-by", "0x100"}, "1-byte values change by 0 to 255"},
        {{}, {"--increased-by", "18446744073709551617"}, "1-byte values change by 0 to 255"},
        {{"--signed"}, {"--decreased-by", "255"}, ""},
        {{"--size", "3"}, {"--changed-by", "16777216"}, "3-byte values change by 0 to 16777215"},
        {{"--size", "8"},
         {"--increased-by", "18446744073709551616"},
         "8-byte values change by 0 to 18446744073709551615"},
        {{"--size", "8"}, {"--increased-by", "18446744073709551615"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.amount));
        // Eight zero bytes leave room for a value of every size tried; each case makes its session
        // afresh with new.
        startOn(Bytes(8, 0), c.kind);
        const Bytes before = readAll(session);
        const ProgramRun searched = search(c.amount);
        // For an accepted amount, only the exit status is checked.
        if (c.range.empty()) {
            EXPECT_EQ(searched.exitStatus, 0) << searched.errors;
            continue;
        }
        EXPECT_EQ(searched.exitStatus, 1);
        EXPECT_EQ(searched.output, "");
        // The refusal names the program, the amount exactly as typed and the range.
        EXPECT_EQ(searched.errors,
                  "trovelight-cli: bad amount '" + c.amount[1] + "': " + c.range + "\n");
        EXPECT_EQ(readAll(session), before);
    }
}

// Right after new there is no pass to undo, so undo fails with 1.
TEST_F(Finder, NothingToUndoAfterNewOrReset) {
    startOn({1, 2});
    EXPECT_EQ(run({"undo", session}).exitStatus, 1);
    saveGame({1, 3});
    // Before {1,2}, after {1,3}: the ne pass keeps position 2, and the reset that follows leaves
    // undo with nothing to take back.
    ASSERT_EQ(search({"--op", "ne"}).exitStatus, 0);
    ASSERT_EQ(run({"reset", session}).exitStatus, 0);
    const ProgramRun afterReset = run({"undo", session});
    EXPECT_EQ(afterReset.exitStatus, 1);
    EXPECT_EQ(afterReset.errors, "Nothing to undo.\n");
}

// A pass fixes the value size of the session; undoing the only pass returns to the state left by
// new, where another size is taken again.
TEST_F(Finder, UndoUnlocksWhatThePassLocked) {
    startOn({1, 2, 3, 4});
    saveGame({1, 9, 3, 4});
    ASSERT_EQ(search({"--op", "ne"}).exitStatus, 0);
    // Asking for a 2-byte size after a 1-byte pass is refused with exit status 1.
    EXPECT_EQ(search({"--size", "2"}).exitStatus, 1) << "locked by the pass";
    ASSERT_EQ(run({"undo", session}).exitStatus, 0);
    EXPECT_EQ(search({"--size", "2", "--op", "eq"}).exitStatus, 0);
}

// Before any search every position is a candidate, with current and previous equal; 1-byte values
// show as two hexadecimal digits.
TEST_F(Finder, ListShowsTheCandidatesAndChangesNothing) {
    startOn({5, 6, 7});
    EXPECT_EQ(run({"list", session}).output,
              "3 found(s)\n00000001\t05\t05\n00000002\t06\t06\n00000003\t07\t07\n");
    saveGame({5, 8, 7});
    // Only position 2 rose, from 6 to 8. Hexadecimal addresses count from 0, so it is listed as
    // 00000001, and the later list shows it that way too, so the session keeps the address form.
    ASSERT_EQ(search({"--op", "gt", "--address", "hex"}).exitStatus, 0);
    const Bytes before = readAll(session);
    const ProgramRun listed = run({"list", session});
    EXPECT_EQ(listed.exitStatus, 0);
    // Both columns show 08 once the pass is done.
    EXPECT_EQ(listed.output, "1 found(s)\n00000001\t08\t08\n");
    // list writes nothing to the session.
    EXPECT_EQ(readAll(session), before);
}

// One kind of value: the options for new, the savegame before and after, the search options, and
// the row expected between the count and kOneLeft; name becomes the test's name through the lambda
// given to INSTANTIATE_TEST_SUITE_P.
struct KindCase {
    const char* name;
    std::vector<std::string> options;
    Bytes before;
    Bytes after;
    std::vector<std::string> searchOptions;
    std::string rows;
};

class FinderKinds : public Finder, public ::testing::WithParamInterface<KindCase> {};

// Each kind must leave exactly one candidate, at position 1.
TEST_P(FinderKinds, FindsTheValueAndShowsItsRow) {
    const KindCase& c = GetParam();
    startOn(c.before, c.options);
    saveGame(c.after);
    const ProgramRun found = search(c.searchOptions);
    EXPECT_EQ(found.exitStatus, 0) << found.errors;
    EXPECT_EQ(found.output, "1 found(s)\n" + c.rows + kOneLeft);
}

// Each file holds its value at position 1 and something near it after.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FinderKinds,
    ::testing::Values(KindCase{"BigEndianWord",
                               {"--size", "2", "--big-endian", "--values", "dec"},
                               {0x01, 0x2C, 0x2C, 0x01},
                               {0x01, 0x2D, 0x2C, 0x01},
                               {"--value", "301"},
                               "00000001\t301\t300\n"},
                      KindCase{"EightBytesExactly",
                               {"--size", "8", "--values", "dec"},
                               {0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0},
                               {1, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0},
                               {"--value", "1152921504606846977"},
                               "00000001\t1152921504606846977\t1152921504606846976\n"},
                      KindCase{"EightBytesInHexadecimal",
                               {"--size", "8"},
                               {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, 0},
                               {0xF0, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, 0},
                               {"--op", "gt"},
                               "00000001\t0123456789ABCDF0\t0123456789ABCDEF\n"},
                      // 99.5f and 100.5f: = 100 keeps the first, not the second.
                      KindCase{"FloatRoundsToTheText",
                               {"--float", "--values", "dec"},
                               {0, 0, 0xC7, 0x42, 0, 0, 0xC9, 0x42},
                               {0, 0, 0xC7, 0x42, 0, 0, 0xC9, 0x42},
                               {"--value", "100"},
                               "00000001\t99.5\t99.5\n"},
                      KindCase{"DoubleBitPatternInHexadecimal",
                               {"--double"},
                               {0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
                               {0, 0, 0, 0, 0, 0, 0x00, 0x40},
                               {"--value", "2"},
                               "00000001\t4000000000000000\t3FF0000000000000\n"}),
    [](const ::testing::TestParamInfo<KindCase>& kind) { return kind.param.name; });

// After one pass on a float session, a size, --double or a byte order are each refused with a
// message saying the kind is locked.
TEST_F(Finder, TheValueKindIsLockedLikeTheSize) {
    startOn({1, 2, 3, 4, 5, 6, 7, 8}, {"--float"});
    saveGame({1, 2, 3, 4, 5, 6, 7, 9});
    ASSERT_EQ(search({"--op", "ne"}).exitStatus, 0);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--size", "4"}, std::vector<std::string>{"--double"},
          std::vector<std::string>{"--big-endian"}}) {
        SCOPED_TRACE(::testing::PrintToString(options));
        const ProgramRun refused = search(options);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_NE(refused.errors.find("locked"), std::string::npos);
    }
    // The kind given again is the one already set; what is refused is the value, since a float
    // value is read only in decimal.
    EXPECT_EQ(search({"--float", "--value", "0x10"}).exitStatus, 1)
        << "a floating value is written in decimal";
}

// find works on savegames directly, with no session: each argument pairs a savegame with the value
// it holds there.
class FindAcrossSaves : public ::testing::Test {
protected:
    // Puts find before the given arguments and runs the program.
    static ProgramRun find(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "find");
        return runProgram(TROVELIGHT_CLI, arguments);
    }
    // Writes the bytes as a file in the folder and returns its path joined to the value by '=',
    // one SAVEGAME=VALUE argument.
    std::string pair(const std::string& name, const Bytes& bytes, const std::string& value) {
        return folder.write(name, bytes) + "=" + value;
    }
    TemporaryFolder folder;
};

TEST_F(FindAcrossSaves, KeepsThePositionsHoldingEachSavesValue) {
    // 120 sits at positions 1 and 3 of slot1, and 81 only at position 3 of slot2, so 3 is the one
    // position left, shown with each save's value in order.
    const std::string one = pair("slot1.sav", {120, 7, 120, 9}, "120");
    const std::string two = pair("slot2.sav", {80, 7, 81, 9}, "81");
    const ProgramRun twoSaves = find({"--values", "dec", one, two});
    EXPECT_EQ(twoSaves.exitStatus, 0) << twoSaves.errors;
    EXPECT_EQ(twoSaves.output, "1 found(s)\n00000003\t120\t81\n");

    // A third save, shorter than the others: a position must lie inside every file.
    const std::string three = pair("slot3.sav", {1, 2}, "2");
    // slot3 has two bytes, so position 3 lies past its end and the only candidate goes; with
    // nothing found, only the count is printed.
    const ProgramRun none = find({one, two, three});
    EXPECT_EQ(none.exitStatus, 0);
    EXPECT_EQ(none.output, "0 found(s)\n");

    // slot4 holds 7 everywhere, so position 3 stays. Hexadecimal addresses count from 0, giving
    // 00000002, and values default to hexadecimal: 78, 51 and 07 are 120, 81 and 7.
    const std::string sevens = pair("slot4.sav", {7, 7, 7}, "7");
    const ProgramRun threeSaves = find({"--address", "hex", one, two, sevens});
    EXPECT_EQ(threeSaves.output, "1 found(s)\n00000002\t78\t51\t07\n");
}

// find reads each save's value as search reads --value: the same corrections, the same notes,
// the same refusals, and so the same places.
TEST_F(FindAcrossSaves, ReadsAValueAsSearchDoes) {
    // notes holds the note lines that both commands must print; exitStatus is what both must end
    // with, 0 unless given.
    struct Case {
        std::vector<std::string> kind;
        std::string value;
        std::string notes;  // what both print on standard error, besides progress
        int exitStatus = 0;
    };
    // Whole values are brought into the kind's range: 300 becomes 255 for an unsigned byte, -300
    // becomes -128 for a signed one, 70000 becomes 65535 for two bytes. Text that is no number
    // reads as 0, and a number followed by letters reads as its leading digits, with a hint for
    // hexadecimal.
    const std::vector<Case> cases{
        {{}, "12", ""},
        {{}, "x", "note: the value \"x\" is read as 0\n"},
        {{}, "0xZZ", "note: the value \"0xZZ\" is read as 0\n"},
        {{}, "12abc", "note: the value \"12abc\" is read as 12; write 0x12abc for hexadecimal\n"},
        {{}, "FF", "note: the value \"FF\" is read as 0; write 0xFF for hexadecimal\n"},
        {{}, "300", "note: the value 300 was corrected to 255 (out of range)\n"},
        {{"--signed"}, "-300", "note: the value -300 was corrected to -128 (out of range)\n"},
        {{}, "0x1FF", "note: the value 0x1FF was corrected to 0x1F (too long)\n"},
        {{"--size", "2"}, "70000", "note: the value 70000 was corrected to 65535 (out of range)\n"},
        // A floating-point value is compared as written, never brought into a whole range.
        {{"--float"}, "1e10", ""},
        {{"--float"}, "0x10", "", 1},
    };
    // Eight bytes, so every kind tried has at least one position to compare.
    const std::string savegame = folder.write("slot1.sav", {0, 12, 255, 31, 0x80, 0xFF, 0, 0});
    const std::string session = folder.file("slot1.session");
    // Keeps only lines starting with "note: ", so progress lines and other errors stay out of the
    // comparison.
    const auto notesOf = [](const std::string& errors) {
        std::string notes;
        std::istringstream lines(errors);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("note: ")) {
                notes += line + '\n';
            }
        }
        return notes;
    };
    // Each case makes a new session of the kind and searches it with --value, then runs find with
    // the same kind, savegame and value; the two runs must agree in exit status, notes and count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> arguments{"new", session, savegame};
        arguments.insert(arguments.end(), c.kind.begin(), c.kind.end());
        // A failed new ends the whole test, since the search would have no session.
        ASSERT_EQ(runProgram(TROVELIGHT_CLI, arguments).exitStatus, 0);
        const ProgramRun searched =
            runProgram(TROVELIGHT_CLI, {"search", session, "--value", c.value});
        // The kind options come first and the single pair last.
        std::vector<std::string> findArguments = c.kind;
        findArguments.push_back(savegame + "=" + c.value);
        const ProgramRun found = find(findArguments);
        EXPECT_EQ(searched.exitStatus, c.exitStatus) << searched.errors;
        EXPECT_EQ(found.exitStatus, c.exitStatus) << found.errors;
        EXPECT_EQ(notesOf(searched.errors), c.notes);
        EXPECT_EQ(notesOf(found.errors), c.notes);
        // The count is the first line of each.
        EXPECT_EQ(found.output.substr(0, found.output.find('\n')),
                  searched.output.substr(0, searched.output.find('\n')));
    }
}

// The value is taken after the last '=', so the savegame a=b.sav is read with value 5, and its one
// byte matches.
TEST_F(FindAcrossSaves, NeedsPairsAndReadableFiles) {
    const std::string one = pair("a=b.sav", {5}, "5");
    EXPECT_EQ(find({one}).output, "1 found(s)\n00000001\t05\n") << "the name may hold '='";
    // With no pair at all, find exits with 1.
    EXPECT_EQ(find({}).exitStatus, 1);
    EXPECT_EQ(find({folder.file("a=b.sav") + "="}).exitStatus, 1) << "no value after the '='";
    // A folder path with no '=' is not a pair and is refused with 1.
    EXPECT_EQ(find({folder.path().string()}).exitStatus, 1);
    // A pair whose file does not exist makes find exit with 2, unlike the 1 of refused arguments,
    // and the errors contain "53 File not found".
    const ProgramRun missing = find({one, folder.file("none.sav") + "=5"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.errors.find("53 File not found"), std::string::npos);
}

}  // namespace
}  // namespace trovelight
