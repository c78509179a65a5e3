// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "support/temporary_folder.h"

namespace trovelight::testing {
namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                   int output, int errors) {
    // The argument pointers borrow from `program` and `arguments`; execv needs a null-terminated
    // array of them.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot start " + program);
    }
    // In the child, stdout and stderr are pointed at the given descriptors before the program
    // replaces it; the 127 exit is reached only when execv fails.
    if (child == 0) {
        // A test run from a script in the background starts with some signals ignored.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            std::signal(signal, SIG_DFL);
        }
        ::dup2(output, STDOUT_FILENO);
        ::dup2(errors, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

ProgramEnd waitForProgram(pid_t program, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // Polls every 2 ms until the child ends; past the deadline it is killed and then reaped, so
    // `status` always describes its end.
    while (::waitpid(program, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(program, SIGKILL);
            ::waitpid(program, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ProgramEnd end;
    // A program ended by a signal reports exit status -1 with that signal; a normal exit reports
    // signal 0.
    end.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // The folder, and both capture files in it, go away when the run returns, after they have been
    // read.
    const TemporaryFolder folder;
    const std::string outputPath = folder.file("stdout");
    const std::string errorsPath = folder.file("stderr");
    // O_CLOEXEC keeps these descriptors out of other programs, but dup2 clears that flag on the
    // child's copies, so the program still writes to them.
    const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t child = startProgram(program, arguments, out, err);
    ::close(out);
    ::close(err);
    ProgramRun run;
    run.exitStatus = waitForProgram(child).exitStatus;
    // Both files are read only after the child has ended, so they hold all of its output.
    run.output = contentOf(outputPath);
    run.errors = contentOf(errorsPath);
    return run;
}

}  // namespace trovelight::testing
