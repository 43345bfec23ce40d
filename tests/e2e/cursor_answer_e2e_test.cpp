// A terminal that answers the start-up cursor query late: the answer is
// read by the program however late it comes (within reason), never left in
// the terminal's input for the shell; keys typed before it stay keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/temp_tree.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SlowTerminalRun {
    std::vector<std::string> args;  // after the program's name
    bool stdinIsTerminal = true;
    std::string typedBefore;   // sent right after the question
    int answerMillis = 400;    // when the answer follows the question
    std::string typedAfter;    // sent 200 ms after the answer
    bool cooked = false;       // the terminal starts with echo and line editing
    int terminateMillis = -1;  // SIGTERM this long after the question
};

struct Outcome {
    int status = -1;
    std::string output;
    int leftInInput = -1;  // bytes the next program would read
    tcflag_t lflagBefore = 0;
    tcflag_t lflagAfter = 0;
};

Outcome RunOnSlowTerminal(const std::string& dir, const SlowTerminalRun& run) {
    Outcome outcome;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return outcome;
    std::string name = ptsname(master);
    int slave = open(name.c_str(), O_RDWR | O_NOCTTY);
    // Raw, so that what waits in the input counts whether or not it ends a line.
    struct termios modes {};
    tcgetattr(slave, &modes);
    if (!run.cooked) modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    tcsetattr(slave, TCSANOW, &modes);
    outcome.lflagBefore = modes.c_lflag;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(slave, TIOCSWINSZ, &size);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int tty = open(name.c_str(), O_RDWR);  // becomes the controlling terminal
        if (tty < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(run.stdinIsTerminal ? tty : open("/dev/null", O_RDONLY), 0);
        dup2(tty, 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        std::vector<char*> argv{const_cast<char*>("kova")};
        for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KOVA_RELEASE_BINARY, argv.data());
        _exit(127);
    }
    Clock::time_point asked{}, answered{};
    bool answerSent = false, afterSent = false, exited = false, terminated = false;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline && !(exited && (answerSent || terminated))) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) outcome.output.append(buffer, static_cast<size_t>(n));
        }
        if (asked == Clock::time_point{} && outcome.output.find("\x1b[6n") != std::string::npos) {
            asked = Clock::now();
            if (!run.typedBefore.empty())
                (void)!write(master, run.typedBefore.data(), run.typedBefore.size());
        }
        auto since = [](Clock::time_point t) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
        };
        if (asked != Clock::time_point{} && !answerSent && since(asked) >= run.answerMillis) {
            // Both questions answered: where the cursor is, and where the
            // width probe's line character left it.
            const char answers[] = "\x1b[5;1R\x1b[5;2R";
            (void)!write(master, answers, sizeof answers - 1);
            answerSent = true;
            answered = Clock::now();
        }
        if (run.terminateMillis >= 0 && asked != Clock::time_point{} && !terminated &&
            since(asked) >= run.terminateMillis) {
            kill(child, SIGTERM);
            terminated = true;
        }
        if (answerSent && !afterSent && since(answered) >= 200) {
            if (!run.typedAfter.empty())
                (void)!write(master, run.typedAfter.data(), run.typedAfter.size());
            afterSent = true;
        }
        int status = 0;
        if (!exited && waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    usleep(100 * 1000);  // an answer written after the end has arrived by now
    int waiting = -1;
    if (ioctl(slave, FIONREAD, &waiting) == 0) outcome.leftInInput = waiting;
    struct termios after {};
    tcgetattr(slave, &after);
    outcome.lflagAfter = after.c_lflag;
    close(slave);
    close(master);
    return outcome;
}

TEST(CursorAnswerE2e, LateAnswerIsNeverLeftForTheNextProgram) {
    testkit::TempTree tree;
    for (int i = 0; i < 60; ++i) tree.File("F" + std::to_string(i) + ".TXT", i);
    struct Case {
        const char* name;
        SlowTerminalRun run;
        std::string shown;  // the output holds this
    };
    const std::vector<Case> cases = {
        {"listing, keys from the terminal", {{"/t", "/p"}, true, "", 400, ""}, "F0"},
        {"listing, keys from elsewhere", {{"/t", "/p"}, false, "", 400, ""}, "F0"},
        {"a slower answer", {{"/t", "/p"}, true, "", 800, ""}, "F0"},
        // Down typed before the answer is the viewer's first key: the
        // terminal scrolls the view by one, below its top row.
        {"viewer", {{"/o", "/1"}, true, "\x1b[B", 400, "q"}, "\x1b[2;24r"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunOnSlowTerminal(tree.root, c.run);
        EXPECT_EQ(outcome.status, 0) << c.name;
        EXPECT_EQ(outcome.leftInInput, 0) << c.name;
        EXPECT_NE(outcome.output.find(c.shown), std::string::npos) << c.name;
    }
}

// While an answer is still due the terminal's input is raw and unechoed,
// even when the keys come from elsewhere; a program ended by a signal then
// must still give the shell its echo and line editing back.
TEST(CursorAnswerE2e, SignalWhileAnAnswerIsDueGivesTheTerminalBack) {
    testkit::TempTree tree;
    tree.File("ONE.TXT", 1);
    SlowTerminalRun run;
    run.args = {"/t", "/p"};
    run.stdinIsTerminal = false;
    run.answerMillis = 60 * 1000;  // never, as far as this run goes
    run.cooked = true;
    run.terminateMillis = 500;  // the listing is done; the end waits for the answer
    Outcome outcome = RunOnSlowTerminal(tree.root, run);
    EXPECT_EQ(outcome.status, 128 + SIGTERM);
    EXPECT_EQ(outcome.lflagAfter & (ICANON | ECHO), outcome.lflagBefore & (ICANON | ECHO));
}

}  // namespace
