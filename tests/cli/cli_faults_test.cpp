// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The command line when the things around it misbehave: its session cut short or rewritten
// while a command runs, a named pipe in the session's place, a standard output that cannot be
// written, an exit signal in the middle of a write, a name at the length limit. Exit status 2
// always means that nothing changed, and no temporary file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace trovelight {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::seconds;

// Long enough to wait for something that takes milliseconds, short enough to fail a test that
// would otherwise hang.
constexpr seconds kPatience{20};

bool within(seconds limit, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A pipe; the test holds the end it does not hand to the program.
class Pipe {
public:
    Pipe() {
        if (::pipe2(m_ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        m_capacity = ::fcntl(writing(), F_GETPIPE_SZ);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        closeReading();
        closeWriting();
    }
    int reading() const { return m_ends[0]; }
    int writing() const { return m_ends[1]; }
    void closeReading() { closeEnd(m_ends[0]); }
    void closeWriting() { closeEnd(m_ends[1]); }

    int capacity() const { return m_capacity; }
    // Fills the pipe but for `room` bytes: a program writing to it stops once it has written
    // that much, until someone reads.
    void fillBut(int room) const {
        const std::string filler(static_cast<std::size_t>(capacity() - room), 'f');
        if (::write(writing(), filler.data(), filler.size()) != std::ssize(filler)) {
            throw std::runtime_error("cannot fill the pipe");
        }
    }
    int waiting() const {
        int bytes = 0;
        ::ioctl(reading(), FIONREAD, &bytes);
        return bytes;
    }
    // Everything until every writer has closed its end.
    std::string readToEnd() const {
        std::string content;
        char block[4096];
        for (ssize_t got; (got = ::read(reading(), block, sizeof block)) > 0;) {
            content.append(block, static_cast<std::size_t>(got));
        }
        return content;
    }

private:
    static void closeEnd(int& end) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
    int m_ends[2];
    int m_capacity;
};

struct Finished {
    testing::ProgramEnd end;
    std::string output;
    std::string errors;
};

class CommandLineFaults : public ::testing::Test {
protected:
    void SetUp() override {
        Bytes game(64 * 1024);
        for (std::size_t i = 0; i < game.size(); ++i) {
            game[i] = static_cast<std::uint8_t>(i * 13);
        }
        folder.write("game.sav", game);
        ASSERT_EQ(run({"new", session, savegame}).end.exitStatus, 0);
    }

    // Runs the program to its end; standard output goes to `output` if one is given.
    Finished run(const std::vector<std::string>& arguments, int output = -1) const {
        const TemporaryFolder streams;
        const int out = ::open(streams.file("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const int err = ::open(streams.file("err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const pid_t program = start(arguments, output >= 0 ? output : out, err);
        ::close(out);
        ::close(err);
        Finished finished{testing::waitForProgram(program, kPatience), "", ""};
        const auto text = [](const Bytes& bytes) {
            return std::string(bytes.begin(), bytes.end());
        };
        finished.output = text(readAll(streams.file("out")));
        finished.errors = text(readAll(streams.file("err")));
        return finished;
    }
    pid_t start(const std::vector<std::string>& arguments, int output, int errors) const {
        return testing::startProgram(TROVELIGHT_CLI, arguments, output, errors);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    }

    TemporaryFolder folder;
    std::string session = folder.file("search.session");
    std::string savegame = folder.file("game.sav");
};

// A session that another program cuts short or rewrites in place while a search runs: the
// search reads zeros where the file was cut rather than crashing, then refuses to trust its pass
// and leaves the file as the other program made it.
TEST_F(CommandLineFaults, ASessionChangedDuringASearchIsNotSaved) {
    const std::string other = folder.file("other.session");
    folder.write("other.sav", Bytes(64 * 1024, 5));
    ASSERT_EQ(run({"new", other, folder.file("other.sav")}).end.exitStatus, 0);
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[]{
        {"CutToNothing", [&] { fs::resize_file(session, 0); }},
        {"CutInHalf", [&] { fs::resize_file(session, fs::file_size(session) / 2); }},
        {"OverwrittenInPlace", [&] { folder.write("search.session", readAll(other)); }},
    };
    const std::string readingStatus = "Reading file...\n";
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        ASSERT_EQ(run({"new", session, savegame}).end.exitStatus, 0);
        // File times move in clock ticks: an old time makes sure a rewrite moves them.
        const timespec longAgo[2]{{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, session.c_str(), longAgo, 0), 0);
        const auto before = names();

        // The search stops when it says what comes after "Reading file...": it has read the
        // session then, and its pass has not yet begun.
        Pipe errors;
        errors.fillBut(static_cast<int>(readingStatus.size()));
        const TemporaryFolder streams;
        const int out = ::open(streams.file("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const pid_t search = start({"search", session, "--op", "eq"}, out, errors.writing());
        ::close(out);
        errors.closeWriting();
        ASSERT_TRUE(within(kPatience, [&] { return errors.waiting() == errors.capacity(); }));
        change();
        const Bytes left = readAll(session);
        const std::string said = errors.readToEnd();
        const testing::ProgramEnd end = testing::waitForProgram(search, kPatience);

        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitStatus, 2);
        EXPECT_NE(said.find("changed while it was read"), std::string::npos) << said;
        EXPECT_EQ(readAll(streams.file("out")), Bytes()) << "no result of a pass that read a "
                                                            "changed session";
        EXPECT_EQ(readAll(session), left);
        EXPECT_EQ(names(), before);
    }
}

// Neither a named pipe without a writer nor a device can hold a session: refused at once.
TEST_F(CommandLineFaults, ANamedPipeOrADeviceIsNoSession) {
    const std::string pipe = folder.file("pipe.session");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& notASession : {pipe, std::string("/dev/null")}) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"search", notASession, "--op", "eq"},
              std::vector<std::string>{"reset", notASession},
              std::vector<std::string>{"export", notASession, folder.file("out.tlp")}}) {
            SCOPED_TRACE(::testing::PrintToString(command));
            const Finished refused = run(command);
            EXPECT_EQ(refused.end.exitStatus, 2);
            EXPECT_NE(refused.errors.find("is not a Trovelight session"), std::string::npos)
                << refused.errors;
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(fs::exists(folder.file("out.tlp")));
}

// What a command prints goes out before its session takes the old one's place, or before `set`
// changes the savegame: when standard output cannot take it (a full device, a pipe nobody reads
// any more), the new session or the change is dropped, the old files stay byte for byte (no
// backup of a change that did not happen), and the exit status is 2, not a signal.
TEST_F(CommandLineFaults, AStandardOutputThatFailsLeavesTheSessionAsItWas) {
    const std::string fresh = folder.file("fresh.session");
    const Bytes before = readAll(session);
    const Bytes game = readAll(savegame);
    const auto namesBefore = names();
    for (const char* outputKind : {"DevFull", "ClosedPipe"}) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"new", fresh, savegame},
              std::vector<std::string>{"search", session, "--op", "eq"},
              std::vector<std::string>{"reset", session},
              std::vector<std::string>{"set", session, "1", "7"}}) {
            SCOPED_TRACE(outputKind + ::testing::PrintToString(command));
            Pipe closed;
            closed.closeReading();
            const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            ASSERT_GE(full, 0);
            const Finished failed =
                run(command, std::string_view(outputKind) == "DevFull" ? full : closed.writing());
            ::close(full);
            EXPECT_EQ(failed.end.signal, 0);
            EXPECT_EQ(failed.end.exitStatus, 2);
            EXPECT_NE(failed.errors.find("cannot write to standard output"), std::string::npos)
                << failed.errors;
            EXPECT_EQ(readAll(session), before);
            EXPECT_EQ(readAll(savegame), game);
            EXPECT_EQ(names(), namesBefore);
        }
    }
}

// Interrupted while its session is written, a command removes the temporary file and ends by the
// signal. The command is held where its session is whole on disk but not yet in place: at
// printing, with standard output a pipe that nobody reads.
TEST_F(CommandLineFaults, AnExitSignalLeavesNoTemporaryFile) {
    const auto before = names();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        Pipe output;
        output.fillBut(0);
        const int errors = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t program =
            start({"new", folder.file("fresh.session"), savegame}, output.writing(), errors);
        ::close(errors);
        ASSERT_TRUE(within(kPatience, [&] { return names().size() > before.size(); }));
        ::kill(program, signal);
        const testing::ProgramEnd end = testing::waitForProgram(program, kPatience);
        EXPECT_EQ(end.signal, signal);
        EXPECT_EQ(names(), before);
    }
}

// Interrupted before it changes the savegame, `set` leaves the savegame as it was and removes the
// backup it claimed, written or not, so that the newest backup is always of a change that
// happened. Stopped as soon as the backup's name appears (while it is written, on a savegame of
// some megabytes), and once the backup is whole, before the change: standard output is a pipe
// that nobody reads, and what `set` says goes out before the savegame changes.
TEST_F(CommandLineFaults, AnExitSignalDuringAChangeLeavesNoBackup) {
    Bytes game(16 << 20);
    for (std::size_t i = 0; i < game.size(); ++i) {
        game[i] = static_cast<std::uint8_t>(i * 7);
    }
    folder.write("game.sav", game);
    const auto before = names();
    // The size of a backup in the folder, if there is one.
    const auto backupSize = [&]() -> std::optional<std::uintmax_t> {
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().extension() == ".bak") {
                std::error_code gone;
                return fs::file_size(entry.path(), gone);
            }
        }
        return std::nullopt;
    };
    for (const bool whole : {false, true}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(whole ? "backup whole, " : "backup named, ") +
                         ::strsignal(signal));
            Pipe output;
            output.fillBut(0);
            const int errors = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            const pid_t program = start({"set", session, "3", "200"}, output.writing(), errors);
            ::close(errors);
            ASSERT_TRUE(within(kPatience, [&] {
                const auto size = backupSize();
                return size && (!whole || *size == game.size());
            }));
            ::kill(program, signal);
            const testing::ProgramEnd end = testing::waitForProgram(program, kPatience);
            EXPECT_EQ(end.signal, signal);
            EXPECT_EQ(names(), before);
            EXPECT_EQ(readAll(savegame), game);
        }
    }
}

// The temporary name does not grow with the session's: every name the system takes can be
// written.
TEST_F(CommandLineFaults, SessionNamesUpToTheLimitAreWritten) {
    for (const std::size_t length : {249u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = folder.file(std::string(length - 8, 's') + ".session");
        const Finished started = run({"new", name, savegame});
        EXPECT_EQ(started.end.exitStatus, 0) << started.errors;
        EXPECT_EQ(run({"search", name, "--op", "eq"}).end.exitStatus, 0);
    }
}

}  // namespace
}  // namespace trovelight
