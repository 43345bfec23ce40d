// How a program, or a piece of one, ended: one contract for tests that run
// a body in this process, in a forked child, or as a separate program.
//
// Each helper gives the status the body passed to its exit, or NoExit when
// it did not exit: a body in this process returned, a child died of a signal
// or could not be started.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/console/program.h"

namespace testkit {

inline constexpr int NoExit = -1;

// Runs `body` here; the status of the dos::ProgramExit that ended it.
template <typename Body>
int ExitStatusOf(Body&& body) {
    try {
        body();
    } catch (const dos::ProgramEnd& end) {
        return end.status;
    }
    return NoExit;
}

// Runs `child` in a forked process, which ends with the child's own _exit
// (or exec); a child that returns ends with status 127.
template <typename Child>
int ExitStatusOfChild(Child&& child) {
    pid_t pid = fork();
    if (pid < 0) return NoExit;
    if (pid == 0) {
        child();
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return NoExit;
    return WEXITSTATUS(status);
}

// A program run as a pipeline would run it: in a session of its own with no
// terminal, `input` on standard input, standard output thrown away. The
// input waits in the pipe before the program starts, so it must fit there
// (64 KiB on Linux), and a program that leaves it unread never blocks us.
struct Detached {
    std::vector<std::string> command;  // program path and its arguments
    std::string argv0;                 // the name it is called by; empty: its path
    std::string cwd;
    std::string input;
    std::vector<std::pair<std::string, std::string>> env;  // set for the run
    std::vector<std::string> unset;                        // removed for the run
};

inline int RunDetached(const Detached& run) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return NoExit;
    fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);  // too much input fails, never hangs
    ssize_t written = write(pipeFds[1], run.input.data(), run.input.size());
    close(pipeFds[1]);
    if (written != static_cast<ssize_t>(run.input.size())) {
        close(pipeFds[0]);
        return NoExit;
    }
    int status = ExitStatusOfChild([&] {
        setsid();
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        if (chdir(run.cwd.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : run.env) setenv(name.c_str(), value.c_str(), 1);
        for (const std::string& name : run.unset) unsetenv(name.c_str());
        std::vector<char*> argv;
        for (const std::string& word : run.command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        if (!run.argv0.empty()) argv[0] = const_cast<char*>(run.argv0.c_str());
        execv(run.command[0].c_str(), argv.data());
        _exit(127);
    });
    close(pipeFds[0]);
    return status;
}

}  // namespace testkit
