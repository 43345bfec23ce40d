// The programs on terminals that are not 80 columns wide and do not keep
// still: a narrow pane shows every row cut, never wrapped; a resized viewer
// is drawn again and keeps working; Ctrl-Z gives the shell its terminal back
// and fg brings the program's screen and keys back at once, also after a
// key read stopped in the background; a kill ends it while output is stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/shell_session.h"
#include "tests/e2e/tmux_harness.h"

namespace {

using e2e::ShellQuote;

class TerminalFace : public e2e::ShellSession {
  protected:
    // 57 files, the lister (for the tool), "." and "..": 66 lines in one
    // column, 15 rows in four.
    void MakeListing() {
        MakeFiles(57);
        std::filesystem::copy_file(KOVA_BINARY, dir + "/kova");
    }

    e2e::Run StartProgram(const std::vector<std::string>& command, int columns, int rows) {
        e2e::Options options;
        options.command = command;
        options.cwd = dir;
        options.env = {{"KOVA", ""}};
        options.columns = columns;
        options.rows = rows;
        e2e::Run program = e2e::Start(options);
        EXPECT_FALSE(program.socket.empty());
        return program;
    }

    // Clears the shell and saves its terminal modes in "before", then starts
    // `command` with its pid noted, waits until `shown` is on the screen,
    // and stops it with Ctrl-Z.
    void StartThenStop(const std::string& command, const char* shown, pid_t* pid) {
        ASSERT_TRUE(RunLine("clear; rm -f pid; stty -g >before"));
        Type("sh -c 'echo $$ >pid; exec " + command + "'");
        ASSERT_TRUE(e2e::WaitForText(run, shown));
        ASSERT_TRUE(WaitForFile("pid"));
        *pid = std::stoi(Read("pid"));
        e2e::SendKeys(run, {"C-z"});
        ASSERT_TRUE(e2e::WaitForText(run, "Stopped"));
    }

    // Waits until the process is gone.
    static bool Ended(pid_t pid) {
        for (int tries = 0; tries < 300; ++tries) {
            if (kill(pid, 0) != 0 && errno == ESRCH) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

// At 60 columns the four-column rows, the pause prompt, the viewer's rows
// and status line and the tool's screen all used to wrap onto two rows.
TEST_F(TerminalFace, NarrowPaneShowsEveryRowCutNeverWrapped) {
    MakeListing();
    struct Case {
        std::vector<std::string> command;
        int rows;
        const char* shown;  // once this shows, the keys go
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {{KOVA_BINARY}, 10, "Q to quit>", {"Space", "Space"}},  // 21 lines, 9 a page
        {{KOVA_BINARY, "/o", "/1"}, 25, "Use Up/Down", {"Down", "End", "Up", "Up", "q"}},
        {{KOVACFG_BINARY}, 25, "Your Choice->", {"3", "Enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.back());
        e2e::Run program = StartProgram(c.command, 60, c.rows);
        ASSERT_TRUE(e2e::WaitForText(program, c.shown));
        EXPECT_EQ(e2e::CapturePane(program).columns, 60);
        e2e::SendKeys(program, c.keys);
        EXPECT_TRUE(e2e::WaitForExit(program));
        EXPECT_EQ(e2e::CompareWithDump(program), "");
    }
}

// Narrower and shorter, then wider and taller than the model: each time the
// viewer is drawn again from the model and its keys go on acting on it. The
// grow is laid out while the viewer waits, before any key, as less does.
TEST_F(TerminalFace, ResizedViewerIsDrawnAgainAndKeepsWorking) {
    MakeListing();
    e2e::Run program = StartProgram({KOVA_BINARY, "/o", "/1"}, 80, 25);
    ASSERT_TRUE(e2e::WaitForText(program, "(024/066)"));
    e2e::ResizePane(program, 77, 15);  // the counts end in column 76
    e2e::SendKeys(program, {"Down"});
    ASSERT_TRUE(e2e::WaitForText(program, "(025/066)"));
    e2e::Screen pane = e2e::CapturePane(program);
    std::string bottom;
    for (const e2e::Cell& cell : pane.cells[14]) bottom += cell.glyph;
    EXPECT_EQ(bottom.substr(0, 12), "Use Up/Down ") << "the status row is the pane's last";
    e2e::ResizePane(program, 90, 30);
    ASSERT_TRUE(e2e::WaitForText(program, "(029/066)"));
    e2e::SendKeys(program, {"Down"});
    ASSERT_TRUE(e2e::WaitForText(program, "(030/066)"));
    e2e::SendKeys(program, {"q"});
    ASSERT_TRUE(e2e::WaitForExit(program));
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(program), "");
}

// Ctrl-Z while a key is awaited used to arrive as the key 26; a SIGTSTP left
// the shell a hidden cursor and, after fg, a cooked terminal that echoed the
// arrow keys. Now the shell gets its modes back while the program is
// stopped, and after fg the program's first key acts.
TEST_F(TerminalFace, CtrlZGivesTheShellItsTerminalAndFgGivesItBack) {
    MakeListing();
    struct Case {
        std::string command;
        const char* shown;
        std::vector<std::string> keysAfterFg;
        const char* shownAfterKeys;  // nullptr: the keys end the program
    };
    const Case cases[] = {
        // (the shell's own files join the listing, so only the view's end is known)
        {ShellQuote(KOVA_BINARY) + " /o /1", "(024/", {"Down"}, "(025/"},
        {ShellQuote(KOVA_BINARY) + " /1", "Q to quit>", {"C-c"}, nullptr},  // Ctrl-C is the key 3
        {ShellQuote(KOVACFG_BINARY), "Your Choice->", {"3", "Enter"}, nullptr},
    };
    StartShell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        pid_t pid = 0;
        ASSERT_NO_FATAL_FAILURE(StartThenStop(c.command, c.shown, &pid));
        ASSERT_TRUE(RunLine("stty -g >stopped"));
        EXPECT_EQ(Read("before"), Read("stopped"));
        EXPECT_TRUE(e2e::CapturePane(run).cursorVisible);
        Type("fg");
        e2e::SendKeys(run, c.keysAfterFg);
        if (c.shownAfterKeys != nullptr) {
            EXPECT_TRUE(e2e::WaitForText(run, c.shownAfterKeys));
            e2e::SendKeys(run, {"q"});
        }
        ASSERT_TRUE(Ended(pid));
        ASSERT_TRUE(RunLine("stty -g >after"));
        EXPECT_EQ(Read("before"), Read("after"));
    }
}

// A key read in the background stops on the first line typed to the shell
// (SIGTTIN). The read used to be restarted after fg, so the screen stayed
// the shell's and the terminal cooked: "q" echoed until Enter. Now fg draws
// the program again at once and its keys act without Enter.
TEST_F(TerminalFace, FgAfterAKeyReadStoppedInTheBackgroundDrawsAndReadsRaw) {
    MakeListing();
    struct Case {
        std::string command;
        const char* shown;
        std::vector<std::string> keysAfterFg;
    };
    const Case cases[] = {
        {ShellQuote(KOVA_BINARY) + " /1", "Q to quit>", {"q"}},
        {ShellQuote(KOVA_BINARY) + " /o /1", "Use Up/Down", {"q"}},
        {ShellQuote(KOVACFG_BINARY), "Your Choice->", {"3", "Enter"}},
    };
    StartShell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        pid_t pid = 0;
        ASSERT_NO_FATAL_FAILURE(StartThenStop(c.command, c.shown, &pid));
        // The line typed during the sleep waits in the terminal's input,
        // where the job's key read finds it first.
        Type("clear; bg; sleep 1");
        Type(": typed");
        ASSERT_TRUE(e2e::WaitForText(run, "(tty input)"));
        ASSERT_TRUE(RunLine("clear"));
        Type("fg");
        EXPECT_TRUE(e2e::WaitForText(run, c.shown)) << "not drawn again at fg";
        e2e::SendKeys(run, c.keysAfterFg);
        ASSERT_TRUE(Ended(pid)) << "its keys did not act";
        ASSERT_TRUE(RunLine("stty -g >after"));
        EXPECT_EQ(Read("before"), Read("after"));
    }
}

// A listing sent to the background (Ctrl-Z, bg) drew nothing there and
// ended behind: at fg nothing of it ever showed. Now it stops itself at its
// end until fg ("Stopped (tty output)"), then shows its last screen and the
// totals, ends with status 0 and leaves the shell's modes as they were.
TEST_F(TerminalFace, ListingSentToTheBackgroundShowsItsEndAtFg) {
    const std::string big = dir + "/big";
    std::filesystem::create_directory(big);
    for (int i = 0; i < 150000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/e%06d", i);
        close(open((big + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    StartShell();
    pid_t pid = 0;
    ASSERT_NO_FATAL_FAILURE(StartThenStop(ShellQuote(KOVA_BINARY) + " /p /1 big", "e0", &pid));
    Type("clear; bg");
    bool stoppedAtItsEnd = false;
    for (int tries = 0; tries < 120 && !stoppedAtItsEnd; ++tries) {
        ASSERT_TRUE(RunLine(": waiting"));
        for (const std::string& row : PaneRows())
            stoppedAtItsEnd = stoppedAtItsEnd || row.find("(tty output)") != std::string::npos;
        if (!stoppedAtItsEnd) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(stoppedAtItsEnd) << "never waited for fg";
    ASSERT_TRUE(RunLine("clear; fg; echo $? >st", 60000));
    EXPECT_EQ(Read("st"), "0\n");
    EXPECT_TRUE(e2e::WaitForText(run, "150,002 files totaling 0 bytes")) << "totals not shown";
    ASSERT_TRUE(RunLine("stty -g >after"));
    EXPECT_EQ(Read("before"), Read("after"));
    std::filesystem::remove_all(big);
}

// A terminating signal ends the program at once even while the terminal's
// output is stopped (Ctrl-S); its handler used to wait there for Ctrl-Q.
TEST_F(TerminalFace, KillEndsTheProgramWhileOutputIsStopped) {
    MakeFiles(400);
    StartShell();
    ASSERT_TRUE(RunLine("stty -g >before; clear"));
    e2e::SendKeys(run, {"C-s"});
    Type("sh -c 'echo $$ >pid; exec " + ShellQuote(KOVA_BINARY) + " /p /1'");
    ASSERT_TRUE(WaitForFile("pid"));
    pid_t pid = std::stoi(Read("pid"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    bool ended = Ended(pid);
    e2e::SendKeys(run, {"C-q"});
    ASSERT_TRUE(ended) << "it waited for Ctrl-Q";
    ASSERT_TRUE(RunLine("stty -g >after"));
    EXPECT_EQ(Read("before"), Read("after"));
}

}  // namespace
