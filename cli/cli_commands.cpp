// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "cli/cli_commands.h"

#include <filesystem>
#include <ostream>

#include "files/project_file.h"
#include "files/savegame_reader.h"
#include "files/session_file.h"
#include "search/search_pass.h"
#include "search/value_entry.h"
#include "texts/failure_texts.h"
#include "texts/messages.h"

namespace trovelight::cli {
namespace {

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

class Terminal {
public:
    Terminal(std::ostream& output, std::ostream& errors) : m_output(output), m_errors(errors) {}

    void say(std::string_view message) { m_output << terminalText(message) << '\n'; }
    void count(std::int32_t candidates) { m_output << messages::countText(candidates) << '\n'; }
    void rows(const std::vector<ResultRow>& rows) {
        for (const ResultRow& row : rows) {
            m_output << row.address << '\t' << row.currentValue << '\t' << row.previousValue
                     << '\n';
        }
    }
    void note(std::string_view text) { m_errors << terminalText(text) << '\n'; }
    int fail(int exitStatus, std::string_view problem) {
        m_errors << "trovelight-cli: " << terminalText(problem, " ") << '\n';
        return exitStatus;
    }
    StatusReport progress() {
        return [this](WorkStep step) { note(messages::statusText(step)); };
    }

private:
    std::ostream& m_output;
    std::ostream& m_errors;
};

// The savegame read whole, or the failure told to the user; on failure the session is kept.
// `opened` is the same savegame opened earlier, if that worked.
std::optional<Snapshot> readFor(const std::string& path, Terminal& terminal,
                                std::optional<OpenedSavegame> opened = std::nullopt) {
    terminal.note(messages::kStatusReadingFile);
    auto read = opened ? std::move(*opened).read() : readSavegame(path);
    if (const auto* failure = std::get_if<SavegameFailure>(&read)) {
        terminal.fail(kExitFileFailure, path + ": " + messages::failureMessage(*failure));
        return std::nullopt;
    }
    return std::get<Snapshot>(std::move(read));
}

std::optional<Session> loadSession(
    const std::string& path, Terminal& terminal,
    const std::function<void(const std::string& savegamePath)>& savegamePathRead = {}) {
    auto loaded = readSession(path, savegamePathRead);
    if (const auto* problem = std::get_if<std::string>(&loaded)) {
        terminal.fail(kExitFileFailure, *problem);
        return std::nullopt;
    }
    return std::get<Session>(std::move(loaded));
}

int save(const std::string& path, const Session& session, Terminal& terminal) {
    if (const auto problem = writeSession(path, session)) {
        return terminal.fail(kExitFileFailure, *problem);
    }
    return kExitDone;
}

// The value check that each click on an option button runs; a correction is told as a note.
void checkValueBox(Session& session, Terminal& terminal) {
    const CheckedValue checked =
        checkValue(session.valueText, session.state.dataSize, session.state.dataType);
    if (checked.changed) {
        terminal.note("note: the value " + session.valueText + " was corrected to " + checked.text +
                      (checked.beep ? " (out of range)" : " (too long)"));
        session.valueText = checked.text;
    }
}

// Fresh read, every position a candidate, size and type unlocked.
bool resetSearch(Session& session, Terminal& terminal) {
    const auto read = readFor(session.state.savegamePath, terminal);
    if (!read) {
        return false;
    }
    startSearch(session.state, *read, terminal.progress());
    session.sizeAndTypeLocked = false;
    return true;
}

// The savegame is never written: a file we are asked to write must not be the savegame itself.
bool isTheSavegame(const std::string& target, const std::string& savegame) {
    std::error_code notFound;
    return std::filesystem::equivalent(target, savegame, notFound);
}

int runNew(const NewCommand& command, Terminal& terminal) {
    if (isTheSavegame(command.session, command.savegame)) {
        return terminal.fail(kExitUsage, "the session file must not be the savegame");
    }
    Session session;
    session.state.savegamePath = std::filesystem::absolute(command.savegame).string();
    const auto read = readFor(session.state.savegamePath, terminal);
    if (!read) {
        return kExitFileFailure;
    }
    session.state.savegameLength = read->length();
    startSearch(session.state, *read, terminal.progress());
    terminal.count(session.state.candidateOffsets.count());
    terminal.say(messages::kReadComplete);
    return save(command.session, session, terminal);
}

int runReset(const ResetCommand& command, Terminal& terminal) {
    auto session = loadSession(command.session, terminal);
    if (!session) {
        return kExitFileFailure;
    }
    if (!resetSearch(*session, terminal)) {
        return kExitFileFailure;
    }
    terminal.count(session->state.candidateOffsets.count());
    return save(command.session, *session, terminal);
}

// Clicks the option buttons the command names, in the order of the window's groups.
int applyOptions(const SearchCommand& command, Session& session, Terminal& terminal) {
    SearchState& state = session.state;
    if (session.sizeAndTypeLocked) {
        if (command.dataSize && *command.dataSize != state.dataSize) {
            return terminal.fail(kExitUsage,
                                 "the data size is locked while a search narrows; run reset "
                                 "to change it");
        }
        if (command.dataType && *command.dataType != state.dataType) {
            return terminal.fail(kExitUsage,
                                 "signed or unsigned is locked while a search narrows; run "
                                 "reset to change it");
        }
    }
    for (const auto& [choice, field] : {std::pair{command.dataSize, &state.dataSize},
                                        std::pair{command.comparisonType, &state.comparisonType},
                                        std::pair{command.dataType, &state.dataType}}) {
        if (choice) {
            *field = *choice;
            checkValueBox(session, terminal);
        }
    }
    if (command.valueText) {
        session.valueText = *command.valueText;
    }
    if (command.compareTo) {
        state.compareTo = *command.compareTo;
        checkValueBox(session, terminal);
    }
    state.showAddressAs = command.showAddressAs.value_or(state.showAddressAs);
    state.showValuesAs = command.showValuesAs.value_or(state.showValuesAs);
    return kExitDone;
}

int runSearch(const SearchCommand& command, Terminal& terminal) {
    // The savegame is opened as soon as the session names it: a large one is then read on
    // another core while the rest of the session loads. A failure to open is told when the
    // savegame is read.
    std::optional<OpenedSavegame> opened;
    auto loaded = loadSession(command.session, terminal, [&](const std::string& savegamePath) {
        auto early = OpenedSavegame::open(savegamePath);
        if (auto* savegame = std::get_if<OpenedSavegame>(&early)) {
            opened.emplace(std::move(*savegame));
        }
    });
    if (!loaded) {
        return kExitFileFailure;
    }
    Session& session = *loaded;
    SearchState& state = session.state;
    if (const int status = applyOptions(command, session, terminal); status != kExitDone) {
        return status;
    }
    checkValueBox(session, terminal);
    if (!searchPassRuns(state, session.valueText)) {
        return save(command.session, session, terminal);
    }
    session.sizeAndTypeLocked = true;
    auto read = readFor(state.savegamePath, terminal, std::move(opened));
    if (!read) {
        return kExitFileFailure;
    }
    if (read->length() != state.savegameLength) {
        terminal.say(messages::kSizeChanged);
    }
    const PassOutcome outcome =
        runSearchPass(state, std::move(*read), session.valueText, terminal.progress());
    terminal.count(outcome.count);
    if (outcome.rows) {
        terminal.rows(*outcome.rows);
    }
    switch (outcome.verdict) {
        case PassVerdict::OneLeft:
            terminal.say(messages::kAddressMaybeInList);
            break;
        case PassVerdict::SeveralLeft:
            terminal.say(messages::kReadComplete);
            break;
        case PassVerdict::NoneLeft:
            terminal.say(messages::kNoneFound);
            if (!resetSearch(session, terminal)) {
                return kExitFileFailure;
            }
            terminal.count(state.candidateOffsets.count());
            terminal.say(messages::kReadComplete);
            break;
    }
    return save(command.session, session, terminal);
}

int runExport(const ExportCommand& command, Terminal& terminal) {
    const auto session = loadSession(command.session, terminal);
    if (!session) {
        return kExitFileFailure;
    }
    if (isTheSavegame(command.projectFile, session->state.savegamePath)) {
        return terminal.fail(kExitUsage, "the project file must not be the savegame");
    }
    const ProjectSaveOutcome outcome =
        saveProjectFile(command.projectFile, session->state, freeSpaceFor, terminal.progress());
    switch (outcome.kind) {
        case ProjectSaveOutcome::Kind::NotEnoughSpace:
            terminal.note(messages::kNotEnoughSpaceForProject);
            return kExitFileFailure;
        case ProjectSaveOutcome::Kind::WriteFailed:
            return terminal.fail(kExitFileFailure, "cannot write the project file " +
                                                       command.projectFile + ": " +
                                                       fileErrorLine(*outcome.error));
        case ProjectSaveOutcome::Kind::Written:
            break;
    }
    terminal.say(messages::kStatusDone);
    return kExitDone;
}

}  // namespace

int runCommand(const Command& command, std::ostream& output, std::ostream& errors) {
    Terminal terminal(output, errors);
    return std::visit(
        [&](const auto& chosen) -> int {
            using Chosen = std::decay_t<decltype(chosen)>;
            if constexpr (std::is_same_v<Chosen, HelpCommand>) {
                output << kUsage;
                return kExitDone;
            } else if constexpr (std::is_same_v<Chosen, NewCommand>) {
                return runNew(chosen, terminal);
            } else if constexpr (std::is_same_v<Chosen, ResetCommand>) {
                return runReset(chosen, terminal);
            } else if constexpr (std::is_same_v<Chosen, ExportCommand>) {
                return runExport(chosen, terminal);
            } else {
                return runSearch(chosen, terminal);
            }
        },
        command);
}

}  // namespace trovelight::cli
