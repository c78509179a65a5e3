// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "cli/cli_commands.h"

#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <system_error>

#include "files/project_file.h"
#include "files/savegame_change.h"
#include "files/savegame_reader.h"
#include "platform/file_errors.h"
#include "platform/file_lock.h"
#include "platform/guarded_mapping.h"
#include "search/result_rows.h"
#include "search/search_pass.h"
#include "search/value_encoding.h"
#include "search/value_entry.h"
#include "session/find_across_saves.h"
#include "session/search_step.h"
#include "session/session_file.h"
#include "texts/messages.h"
#include "texts/outcome_texts.h"

namespace trovelight::cli {
namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// A message box's text on the terminal: its line breaks become plain newlines.
std::string terminalText(std::string_view message, std::string_view lineBreak = "\n") {
    std::string text;
    text.reserve(message.size());
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t next = message.find("\r\n", at);
        text.append(message.substr(at, next - at));
        if (next == std::string_view::npos) {
            break;
        }
        text.append(lineBreak);
        at = next + 2;
    }
    return text;
}

// Standard output is held back until the command's work is done and written just before the
// session is replaced, so that a failure to write it can still keep the old session: exit status
// 2 then means that nothing changed. Standard error is written at once. The candidates' count and
// rows are what `list` shows.
class Terminal final : public ResultDisplay {
public:
    Terminal(std::ostream& output, std::ostream& errors) : m_output(output), m_errors(errors) {}

    void say(std::string_view message) { m_held << terminalText(message) << '\n'; }
    void showCount(std::int32_t candidates) override {
        m_held << messages::countText(candidates) << '\n';
    }
    void showRows(const std::vector<ResultRow>& rows) override {
        for (const ResultRow& row : rows) {
            m_held << row.address << '\t' << row.currentValue << '\t' << row.previousValue << '\n';
        }
    }
    void foundRow(const FoundRow& row) {
        m_held << row.address;
        for (const std::string& value : row.values) {
            m_held << '\t' << value;
        }
        m_held << '\n';
    }
    // Writes what was held back; false if standard output failed to take it.
    bool deliver() {
        const std::string held = std::exchange(m_held, std::ostringstream()).str();
        m_output.write(held.data(), static_cast<std::streamsize>(held.size()));
        m_output.flush();
        return !m_output.fail();
    }
    // What was held back is not to be shown after all.
    void withhold() { m_held = std::ostringstream(); }
    void note(std::string_view text) { m_errors << terminalText(text) << '\n'; }
    void status(WorkStep step) { note(messages::statusText(step)); }
    int fail(int exitStatus, std::string_view problem) {
        m_errors << "trovelight-cli: " << terminalText(problem, " ") << '\n';
        return exitStatus;
    }
    StatusReport progress() {
        return [this](WorkStep step) { status(step); };
    }

private:
    std::ostream& m_output;
    std::ostream& m_errors;
    std::ostringstream m_held;
};

// The terminal's side of a search step: the savegame read after a note, what the step finds
// printed as it comes. The savegame is read into the session that `writer` will save, which
// keeps memory and time low on a large one.
class TerminalFrontEnd final : public SearchFrontEnd {
public:
    TerminalFrontEnd(Terminal& terminal, const SearchSession& session, SessionWriter& writer)
        : m_terminal(terminal), m_session(session), m_writer(writer) {}

    std::variant<Snapshot, SavegameFailure> readSavegame() override {
        return m_writer.readSavegameFor(m_session);
    }
    // The reads a large pass compares are mapped from the session files; what the pass has
    // compared goes back to the system's cache as it goes, so that the command holds little
    // more than a stretch of each.
    void comparing(const std::function<void(const ProgressReport&)>& pass) override {
        pass([this](std::int64_t done, std::int64_t total) {
            constexpr std::int64_t kStillNeeded = std::int64_t{8} << 20;
            if (total <= 0) {
                return;
            }
            for (const Snapshot* read :
                 {&m_session.state.currentImage, &m_session.state.previousImage}) {
                const std::int64_t behind = read->length() * done / total - kStillNeeded;
                if (behind > 0) {
                    releaseGuardedPages(read->data(), static_cast<std::size_t>(behind));
                }
            }
        });
    }
    void showStatus(WorkStep step) override { m_terminal.status(step); }
    void showCount(std::int32_t count) override { m_terminal.showCount(count); }
    void showRows(const std::vector<ResultRow>& rows) override { m_terminal.showRows(rows); }
    void tell(SearchNotice notice) override { m_terminal.say(messages::noticeText(notice)); }

    // A failed read told to the user; the session file is kept as it was.
    int fail(const SavegameFailure& failure) {
        return m_terminal.fail(kExitFileFailure, m_session.state.savegamePath + ": " +
                                                     messages::failureMessage(failure));
    }

private:
    Terminal& m_terminal;
    const SearchSession& m_session;
    SessionWriter& m_writer;
};

// What went wrong with a session file, on one line.
std::string sessionFailureText(const SessionFailure& failure, const std::string& path) {
    switch (failure.kind) {
        case SessionFailure::Kind::Unreadable:
            return "cannot read the session " + path + ": " + fileErrorLine(failure.error);
        case SessionFailure::Kind::Unwritable:
            return "cannot write the session " + path + ": " + fileErrorLine(failure.error);
        case SessionFailure::Kind::Changed:
            return "the session " + path +
                   " changed while it was read (another program cut it short or rewrote it); it "
                   "was left as that program made it";
        case SessionFailure::Kind::Withdrawn:
            return "the session " + path + " was left as it was";
        case SessionFailure::Kind::NotASession:
            break;
    }
    return path + " is not a Trovelight session, or it is damaged";
}

std::optional<SearchSession> loadSession(const std::string& path, Terminal& terminal) {
    auto loaded = readSession(path);
    if (const auto* failure = std::get_if<SessionFailure>(&loaded)) {
        terminal.fail(kExitFileFailure, sessionFailureText(*failure, path));
        return std::nullopt;
    }
    return std::get<SearchSession>(std::move(loaded));
}

// Saves the session through `writer` once standard output has taken what the command printed.
// The new session is dropped, and the old file stays as it is, when standard output fails or
// when the session file changed since `watch` was made (what the command computed from it is
// then not to be trusted).
int save(SessionWriter& writer, const std::string& path, const SearchSession& session,
         Terminal& terminal, const SessionFileWatch* watch = nullptr) {
    std::optional<std::string> withdrawnBecause;
    const auto failure = writer.commit(session, [&] {
        if (watch != nullptr && !watch->unchanged()) {
            terminal.withhold();
            withdrawnBecause =
                sessionFailureText(SessionFailure{SessionFailure::Kind::Changed}, path);
        } else if (!terminal.deliver()) {
            withdrawnBecause =
                "cannot write to standard output, so " +
                sessionFailureText(SessionFailure{SessionFailure::Kind::Withdrawn}, path);
        }
        return !withdrawnBecause;
    });
    if (failure) {
        return terminal.fail(kExitFileFailure,
                             withdrawnBecause.value_or(sessionFailureText(*failure, path)));
    }
    return kExitDone;
}

// The value check that each click on an option button runs; a correction is told as a note.
void checkValueBox(SearchSession& session, Terminal& terminal) {
    const CheckedValue checked =
        checkValue(session.valueText, session.state.dataSize, session.state.dataType);
    if (checked.changed) {
        terminal.note("note: the value " + session.valueText + " was corrected to " + checked.text +
                      (checked.beep ? " (out of range)" : " (too long)"));
        session.valueText = checked.text;
    }
}

// Two names of one file, directly or through a hard or symbolic link. The savegame is never
// written, and a session is never written over by what is made from it: a file we are asked to
// write must not be either.
bool isTheSameFile(const std::string& target, const std::string& other) {
    std::error_code notFound;
    return std::filesystem::equivalent(target, other, notFound);
}

// A value that the pass reads only in part: nothing filters a terminal's keys as the window's
// value box does, so the user is told what the text was read as.
void noteIgnoredCharacters(const SearchSession& session, Terminal& terminal) {
    const std::string& text = session.valueText;
    if (session.state.compareTo != CompareTo::kEnteredValue ||
        enteredValueLength(text) == text.size()) {
        return;
    }
    std::array<char, 32> number{};
    // Adding 0 reads "-" (an ignored sign) as 0 rather than -0.
    const auto written =
        std::to_chars(number.data(), number.data() + number.size(), enteredValue(text) + 0.0);
    terminal.note("note: the value \"" + text + "\" is read as " +
                  std::string(number.data(), written.ptr));
}

// The entered value is remembered as the window's value box is, so a search without --value may
// compare with a number typed several commands ago: say so, since the user may expect the last
// read.
void noteRememberedValue(const SearchCommand& command, const SearchSession& session,
                         Terminal& terminal) {
    if (command.options.changeBy || command.options.valueText || session.valueText.empty() ||
        session.state.compareTo != CompareTo::kEnteredValue) {
        return;
    }
    terminal.note("note: comparing with the entered value " + session.valueText +
                  "; --previous compares with the last read");
}

// Clicks the option buttons the command names, in the order of the window's groups. The
// number kind and byte order, which only the command line sets, come with the size.
int applyOptions(const CommandOptions& options, SearchSession& session, Terminal& terminal) {
    SearchState& state = session.state;
    if (session.sizeAndTypeLocked) {
        struct Locked {
            const std::optional<std::int16_t>& choice;
            std::int16_t current;
            const char* what;
        };
        for (const Locked& locked :
             {Locked{options.dataSize, state.dataSize, "the data size is"},
              Locked{options.numberKind, state.numberKind, "whole or floating-point values are"},
              Locked{options.byteOrder, state.byteOrder, "the byte order is"},
              Locked{options.dataType, state.dataType, "signed or unsigned is"}}) {
            if (locked.choice && *locked.choice != locked.current) {
                return terminal.fail(kExitUsage, std::string(locked.what) +
                                                     " locked while a search narrows; run "
                                                     "reset to change it");
            }
        }
    }
    state.numberKind = options.numberKind.value_or(state.numberKind);
    state.byteOrder = options.byteOrder.value_or(state.byteOrder);
    for (const auto& [choice, field] : {std::pair{options.dataSize, &state.dataSize},
                                        std::pair{options.comparisonType, &state.comparisonType},
                                        std::pair{options.dataType, &state.dataType}}) {
        if (choice) {
            *field = *choice;
            checkValueBox(session, terminal);
        }
    }
    if (options.valueText) {
        if (!valueOfKind(*options.valueText, state.numberKind)) {
            return terminal.fail(kExitUsage, "bad value '" + *options.valueText +
                                                 "': a floating-point value is a decimal number "
                                                 "(120, 99.5, -1.25e3)");
        }
        session.valueText = *options.valueText;
    }
    if (options.compareTo) {
        state.compareTo = *options.compareTo;
        checkValueBox(session, terminal);
    }
    state.showAddressAs = options.showAddressAs.value_or(state.showAddressAs);
    state.showValuesAs = options.showValuesAs.value_or(state.showValuesAs);
    return kExitDone;
}

int runNew(const NewCommand& command, Terminal& terminal) {
    if (isTheSameFile(command.session, command.savegame)) {
        return terminal.fail(kExitUsage, "the session file must not be the savegame");
    }
    SearchSession session;
    if (const int status = applyOptions(command.options, session, terminal); status != kExitDone) {
        return status;
    }
    // A relative name needs the current folder, which may have been deleted.
    std::error_code noFolder;
    session.state.savegamePath = std::filesystem::absolute(command.savegame, noFolder).string();
    if (noFolder) {
        return terminal.fail(kExitFileFailure,
                             "cannot find " + command.savegame + " from the current folder: " +
                                 fileErrorLine(fileErrorFromErrno(noFolder.value())));
    }
    SessionWriter writer(command.session);
    TerminalFrontEnd frontEnd(terminal, session, writer);
    if (const auto failure = newSearchStep(session, frontEnd)) {
        return frontEnd.fail(*failure);
    }
    session.state.savegameLength = session.state.currentImage.length();
    return save(writer, command.session, session, terminal);
}

int runReset(const ResetCommand& command, Terminal& terminal) {
    const SessionFileWatch watch(command.session);
    auto session = loadSession(command.session, terminal);
    if (!session) {
        return kExitFileFailure;
    }
    if (isTheSameFile(command.session, session->state.savegamePath)) {
        return terminal.fail(kExitUsage, "the session file must not be the savegame");
    }
    SessionWriter writer(command.session);
    TerminalFrontEnd frontEnd(terminal, *session, writer);
    if (const auto failure = resetStep(*session, frontEnd)) {
        return frontEnd.fail(*failure);
    }
    return save(writer, command.session, *session, terminal, &watch);
}

int runSearch(const SearchCommand& command, Terminal& terminal) {
    const SessionFileWatch watch(command.session);
    auto loaded = loadSession(command.session, terminal);
    if (!loaded) {
        return kExitFileFailure;
    }
    SearchSession& session = *loaded;
    SearchState& state = session.state;
    if (isTheSameFile(command.session, state.savegamePath)) {
        return terminal.fail(kExitUsage, "the session file must not be the savegame");
    }
    if (const int status = applyOptions(command.options, session, terminal); status != kExitDone) {
        return status;
    }
    checkValueBox(session, terminal);
    noteIgnoredCharacters(session, terminal);
    noteRememberedValue(command, session, terminal);
    std::optional<ChangeBy> changeBy;
    if (const auto& changeByOption = command.options.changeBy) {
        const auto amount = changeAmount(changeByOption->amountText, state.numberKind);
        if (!amount) {
            return terminal.fail(kExitUsage,
                                 "bad amount '" + changeByOption->amountText + "': " +
                                     (state.numberKind == NumberKind::kFloatingPoint
                                          ? "expected a decimal number, not negative"
                                          : "expected a whole number, in decimal or after 0x, not "
                                            "negative"));
        }
        changeBy = ChangeBy{changeByOption->direction, *amount};
    }
    SessionWriter writer(command.session);
    TerminalFrontEnd frontEnd(terminal, session, writer);
    if (const auto failure = searchStep(session, frontEnd, changeBy)) {
        return frontEnd.fail(*failure);
    }
    return save(writer, command.session, session, terminal, &watch);
}

int runUndo(const UndoCommand& command, Terminal& terminal) {
    const SessionFileWatch watch(command.session);
    auto session = loadSession(command.session, terminal);
    if (!session) {
        return kExitFileFailure;
    }
    SessionWriter writer(command.session);
    TerminalFrontEnd frontEnd(terminal, *session, writer);
    if (!undoStep(*session, frontEnd)) {
        terminal.note(messages::kNothingToUndo);
        return kExitUsage;
    }
    return save(writer, command.session, *session, terminal, &watch);
}

int runList(const ListCommand& command, Terminal& terminal) {
    const auto session = loadSession(command.session, terminal);
    if (!session) {
        return kExitFileFailure;
    }
    listStep(*session, terminal);
    return kExitDone;
}

int runFind(const FindCommand& command, Terminal& terminal) {
    SearchSession settings;
    if (const int status = applyOptions(command.options, settings, terminal); status != kExitDone) {
        return status;
    }
    for (const SavegameValue& save : command.savegames) {
        if (!valueOfKind(save.valueText, settings.state.numberKind)) {
            return terminal.fail(kExitUsage, "bad value '" + save.valueText + "' for " +
                                                 save.savegame +
                                                 ": a floating-point value is a decimal number");
        }
    }
    std::vector<SaveWithValue> saves;
    for (const SavegameValue& save : command.savegames) {
        auto read = readSavegame(save.savegame);
        if (const auto* failure = std::get_if<SavegameFailure>(&read)) {
            return terminal.fail(kExitFileFailure,
                                 save.savegame + ": " + messages::failureMessage(*failure));
        }
        saves.push_back({std::get<Snapshot>(std::move(read)), save.valueText});
    }
    const FoundAcrossSaves found = findAcrossSaves(saves, settings.state);
    terminal.showCount(found.count);
    for (const FoundRow& row : found.rows.value_or(std::vector<FoundRow>{})) {
        terminal.foundRow(row);
    }
    return kExitDone;
}

// The address and the value as the session reads them, checked before the savegame is touched;
// then the change, which keeps a backup. What the command says goes out before the savegame
// changes, so that a standard output that fails can still keep the savegame as it was.
int runSet(const SetCommand& command, Terminal& terminal) {
    const auto session = loadSession(command.session, terminal);
    if (!session) {
        return kExitFileFailure;
    }
    const SearchState& state = session->state;
    if (isTheSameFile(command.session, state.savegamePath)) {
        return terminal.fail(kExitUsage, "the session file must not be the savegame");
    }
    const auto position = positionOfAddress(command.address, state.showAddressAs);
    if (!position) {
        return terminal.fail(kExitUsage, "'" + command.address +
                                             "' is not an address in the session's address form");
    }
    const ValueLayout layout = valueLayoutOf(state);
    const auto encoded = encodeValue(command.valueText, layout);
    if (const auto* refusal = std::get_if<EncodingRefusal>(&encoded)) {
        return terminal.fail(kExitUsage,
                             messages::refusalMessage(*refusal, command.valueText, layout));
    }
    const auto& bytes = std::get<std::vector<std::uint8_t>>(encoded);
    const auto shown = [&](std::span<const std::uint8_t> value) {
        return valueTextAt(Snapshot::fromBytes(value), 1, state);
    };
    const auto changed =
        changeSavegame(state.savegamePath, *position, bytes, [&](const ChangedSavegame& change) {
            terminal.say("Changed " + addressText(*position, state.showAddressAs) + " from " +
                         shown(change.oldBytes) + " to " + shown(bytes) + " in " +
                         state.savegamePath + "; the original is kept as " + change.backupPath);
            return terminal.deliver();
        });
    if (const auto* failure = std::get_if<SavegameChangeFailure>(&changed)) {
        if (failure->kind == SavegameChangeFailure::Kind::Withdrawn) {
            return terminal.fail(kExitFileFailure,
                                 "cannot write to standard output, so the savegame " +
                                     state.savegamePath + " was left as it was");
        }
        const int status = failure->kind == SavegameChangeFailure::Kind::OutsideFile
                               ? kExitUsage
                               : kExitFileFailure;
        return terminal.fail(status,
                             state.savegamePath + ": " + messages::changeFailureMessage(*failure));
    }
    return kExitDone;
}

int runExport(const ExportCommand& command, Terminal& terminal) {
    if (isTheSameFile(command.projectFile, command.session)) {
        return terminal.fail(kExitUsage, "the project file must not be the session");
    }
    const auto session = loadSession(command.session, terminal);
    if (!session) {
        return kExitFileFailure;
    }
    if (isTheSameFile(command.projectFile, session->state.savegamePath)) {
        return terminal.fail(kExitUsage, "the project file must not be the savegame");
    }
    const auto failure =
        saveProjectFile(command.projectFile, session->state, freeSpaceFor, terminal.progress());
    if (failure && failure->kind == ProjectSaveFailure::Kind::NotEnoughSpace) {
        terminal.note(messages::kNotEnoughSpaceForProject);
        return kExitFileFailure;
    }
    if (failure) {
        return terminal.fail(kExitFileFailure, "cannot write the project file " +
                                                   command.projectFile + ": " +
                                                   fileErrorLine(failure->error));
    }
    terminal.say(messages::kStatusDone);
    return kExitDone;
}

// Holds the session for the whole of a command (the lock, or the exit status when it cannot be
// had). Two commands on one session would otherwise both start from the same file, and the one
// that saves last would drop the other's pass. A command that finds the session held waits a
// little for one that is about to finish, then gives up rather than hang a script. A session
// that does not exist has nothing to hold: reading it fails, and `new` makes it.
std::variant<std::optional<FileLock>, int> holdSession(const std::string& path,
                                                       Terminal& terminal) {
    auto locked = lockFile(path, kLockPatience);
    if (auto* lock = std::get_if<std::optional<FileLock>>(&locked)) {
        return std::move(*lock);
    }
    if (const auto* error = std::get_if<FileError>(&locked)) {
        return terminal.fail(kExitFileFailure,
                             sessionFailureText({SessionFailure::Kind::Unreadable, *error}, path));
    }
    return terminal.fail(kExitFileFailure,
                         "the session " + path + " is in use by another trovelight-cli");
}

}  // namespace

int runCommand(const Command& command, std::ostream& output, std::ostream& errors) {
    Terminal terminal(output, errors);
    // A command that works on a session holds it for the whole of its run.
    const auto withSession = [&](const auto& chosen, auto run) {
        const auto held = holdSession(chosen.session, terminal);
        if (const int* refused = std::get_if<int>(&held)) {
            return *refused;
        }
        return run(chosen, terminal);
    };
    // One handler a command: a command without one does not compile.
    const int status =
        std::visit(Overloaded{
                       [&](const HelpCommand& help) {
                           output << helpText(help.command);
                           return kExitDone;
                       },
                       [&](const VersionCommand&) {
                           output << kVersion;
                           return kExitDone;
                       },
                       [&](const FindCommand& find) { return runFind(find, terminal); },
                       [&](const NewCommand& chosen) { return withSession(chosen, runNew); },
                       [&](const SearchCommand& chosen) { return withSession(chosen, runSearch); },
                       [&](const ResetCommand& chosen) { return withSession(chosen, runReset); },
                       [&](const UndoCommand& chosen) { return withSession(chosen, runUndo); },
                       [&](const ListCommand& chosen) { return withSession(chosen, runList); },
                       [&](const SetCommand& chosen) { return withSession(chosen, runSet); },
                       [&](const ExportCommand& chosen) { return withSession(chosen, runExport); },
                   },
                   command);
    terminal.deliver();
    return status;
}

}  // namespace trovelight::cli
