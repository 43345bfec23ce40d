// The released lister with standard output that cannot take its listing:
// a full device, a closed descriptor, a reader that has gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/common/temp_tree.h"

namespace {

enum class Output { DevFull, Closed, PipeNobodyReads };

struct Ended {
    bool exited = false;
    int status = -1;  // exit status, or the signal that ended it
    std::string stderrText;
};

// Runs "kova /t /p" with no terminal, standard output as `output`, and
// SIGPIPE ignored or left at its default.
Ended RunLister(const std::string& dir, Output output, bool ignoreSigpipe) {
    // errPipe carries the child's standard error back to the parent; outPipe is the pipe whose
    // read end nobody holds in the PipeNobodyReads case.
    int errPipe[2], outPipe[2];
    if (pipe(errPipe) != 0 || pipe(outPipe) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal, so the lister runs with no terminal at all.
        setsid();
        if (chdir(dir.c_str()) != 0) _exit(126);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        dup2(errPipe[1], 2);
        // Writes to /dev/full fail with ENOSPC, which the first case expects as "No space left on
        // device".
        if (output == Output::DevFull) dup2(open("/dev/full", O_WRONLY), 1);
        if (output == Output::Closed) close(1);
        if (output == Output::PipeNobodyReads) dup2(outPipe[1], 1);
        // With this close and the parent's, no process holds the read end, so a write to outPipe
        // fails with EPIPE or raises SIGPIPE.
        close(outPipe[0]);
        std::signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
        execl(KOVA_RELEASE_BINARY, "kova", "/t", "/p", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errPipe[1]);
    close(outPipe[0]);
    close(outPipe[1]);
    Ended ended;
    char buffer[512];
    ssize_t n;
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0) ended.stderrText.append(buffer, n);
    close(errPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ended.exited = WIFEXITED(status);
    // Holds the exit code when the child exited, otherwise the number of the signal that ended it,
    // as Ended.status documents.
    ended.status = ended.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return ended;
}

TEST(StdoutFailureE2e, LostOutputIsAnErrorAndAGoneReaderIsNot) {
    testkit::TempTree tree;
    for (int i = 0; i < 5; ++i) tree.File("F" + std::to_string(i) + ".TXT", 10);
    struct Case {
        const char* name;
        Output output;
        bool ignoreSigpipe;
        bool exited;
        int status;
        std::string stderrText;
    };
    const std::vector<Case> cases = {
        {"/dev/full", Output::DevFull, false, true, 1,
         "kova: cannot write standard output: No space left on device\n"},
        {"closed", Output::Closed, false, true, 1,
         "kova: cannot write standard output: Bad file descriptor\n"},
        {"reader gone, SIGPIPE ignored", Output::PipeNobodyReads, true, true, 141, ""},
        {"reader gone, SIGPIPE default", Output::PipeNobodyReads, false, false, SIGPIPE, ""},
    };
    for (const Case& c : cases) {
        Ended ended = RunLister(tree.root, c.output, c.ignoreSigpipe);
        EXPECT_EQ(ended.exited, c.exited) << c.name;
        EXPECT_EQ(ended.status, c.status) << c.name;
        EXPECT_EQ(ended.stderrText, c.stderrText) << c.name;
    }
}

}  // namespace
