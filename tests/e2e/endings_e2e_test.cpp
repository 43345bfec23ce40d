// How the programs end towards the shell: whatever ends them (a signal, a
// reader that went away, Q) and wherever they run (the background), the
// terminal's modes are as the shell left them, the cursor shows, and the
// prompt starts a row of its own, and keys typed ahead of a run that reads
// none reach the shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/shell_session.h"

namespace {

using e2e::ShellQuote;

const std::string Kova = ShellQuote(KOVA_BINARY);
const std::string Kovacfg = ShellQuote(KOVACFG_BINARY);

class Endings : public e2e::ShellSession {
  protected:
    // The last row that holds anything, once the shell's prompt has come
    // back ("$" alone, or glued to what the program left).
    std::string RowOfThePrompt() {
        std::string last;
        for (int tries = 0; tries < 200; ++tries) {
            for (const std::string& row : PaneRows())
                if (!row.empty()) last = row;
            if (!last.empty() && last.back() == '$') return last;
            usleep(50000);
        }
        return last;
    }
    // Polls until some row of the pane, trailing blanks dropped, ends with
    // `tail`; false after about ten seconds.
    bool WaitForRowEnding(const std::string& tail) {
        for (int tries = 0; tries < 200; ++tries) {
            for (const std::string& row : PaneRows())
                if (row.size() >= tail.size() &&
                    row.compare(row.size() - tail.size(), tail.size(), tail) == 0)
                    return true;
            usleep(50000);
        }
        return false;
    }
};

// A background job that changed the terminal's modes or asked it for the
// cursor was stopped by SIGTTOU ("Stopped (tty output)") and never wrote its
// listing; with standard input the terminal it must not read keys either.
TEST_F(Endings, BackgroundRunsFinishWithoutTouchingTheTerminal) {
    MakeFiles(30);
    std::filesystem::copy_file(KOVA_BINARY, dir + "/kova");
    struct Case {
        std::string command;
        const char* status;
        bool listing;
    };
    const Case cases[] = {
        {Kova + " /t /p </dev/null >out", "0\n", true},
        {Kova + " /t /p >out", "0\n", true},
        {Kova + " /2 </dev/null >out", "0\n", true},
        // standard output the terminal itself: written straight through, as plain text
        {Kova + " /2 </dev/null", "0\n", false},
        {Kovacfg + " >out", "1\n", false},  // its keys run dry at once
    };
    StartShell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(RunLine("rm -f out st; stty -g >before; (" + c.command +
                            "; echo $? >st) & wait; stty -g >after"))
            << "the background job did not finish";
        EXPECT_EQ(Read("st"), c.status);
        if (c.command.find(">out") == std::string::npos) {
            EXPECT_TRUE(e2e::WaitForText(run, "|f00")) << "no plain listing on the terminal";
        }
        if (c.listing) {
            EXPECT_NE(Read("out").find("f0029"), std::string::npos) << Read("out");
        }
        EXPECT_EQ(Read("before"), Read("after"));
    }
}

// `| head -1`: the lister dies of SIGPIPE as Linux tools do, silently, and
// the terminal is restored on the way (it was left -icanon -echo).
TEST_F(Endings, ReaderGoingAwayEndsQuietlyWithTheTerminalRestored) {
    MakeFiles(3000);
    StartShell();
    ASSERT_TRUE(RunLine("stty -g >before; (" + Kova +
                        " /t /p /1 2>err; echo $? >st) | head -1 >/dev/null; stty -g >after"));
    EXPECT_EQ(Read("st"), "141\n");  // 128 + SIGPIPE
    EXPECT_EQ(Read("err"), "");
    EXPECT_EQ(Read("before"), Read("after"));
}

// Every signal that ends the program restores the terminal, in the viewer
// where it is raw with the cursor hidden.
TEST_F(Endings, EveryTerminatingSignalRestoresTheTerminal) {
    MakeFiles(40);
    StartShell();
    const int signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGABRT, SIGUSR1, SIGALRM};
    for (int signal : signals) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        std::string marker = "done" + std::to_string(++lines);
        Type("rm -f pid; stty -g >before; sh -c 'echo $$ >pid; exec " + Kova +
             " /o /1'; stty -g >after; : >" + marker);
        ASSERT_TRUE(e2e::WaitForText(run, "q to quit ("));
        ASSERT_TRUE(WaitForFile("pid"));
        ASSERT_EQ(kill(std::stoi(Read("pid")), signal), 0);
        ASSERT_TRUE(WaitForFile(marker));
        EXPECT_EQ(Read("before"), Read("after"));
        EXPECT_TRUE(e2e::CapturePane(run).cursorVisible);
        Type("clear");
    }
}

// Ctrl-C at the tool's menu and at one of its prompts, after an edit: the
// tool ends at once, writes nothing, says so, and leaves the terminal's
// modes as the shell had them.
TEST_F(Endings, CtrlCInTheToolSavesNothingAndRestoresTheTerminal) {
    std::filesystem::copy_file(KOVA_BINARY, dir + "/kova");
    // Called by its own name, which its messages begin with.
    std::filesystem::create_symlink(KOVACFG_BINARY, dir + "/kovacfg");
    const std::string before = Read("kova");
    StartShell();
    for (bool atPrompt : {false, true}) {
        SCOPED_TRACE(atPrompt ? "at a prompt" : "at the menu");
        std::string marker = "done" + std::to_string(++lines);
        Type(
            "clear; rm -f st err; stty -g >before; ./kovacfg 2>err; echo $? >st; stty -g >after; : "
            ">" +
            marker);
        ASSERT_TRUE(e2e::WaitForText(run, "Your Choice->"));
        // Slot 2 to colour 4, each answer awaited before the next is typed.
        e2e::SendKeys(run, {"1", "Enter"});
        ASSERT_TRUE(e2e::WaitForText(run, "Change Which Extension?"));
        e2e::SendKeys(run, {"2", "Enter"});
        ASSERT_TRUE(e2e::WaitForText(run, "Enter New color for 2"));
        e2e::SendKeys(run, {"4", "Enter"});
        ASSERT_TRUE(WaitForRowEnding("Your Choice->"));
        if (atPrompt) {
            e2e::SendKeys(run, {"1", "Enter"});
            ASSERT_TRUE(e2e::WaitForText(run, "Change Which Extension?"));
        }
        // Ctrl-C is a key only while one is awaited: give the tool the
        // moment from drawing to waiting.
        usleep(300000);
        e2e::SendKeys(run, {"C-c"});
        ASSERT_TRUE(WaitForFile(marker));
        EXPECT_EQ(Read("st"), "1\n");
        EXPECT_EQ(Read("err"), "kovacfg: nothing saved\n");
        EXPECT_EQ(Read("before"), Read("after"));
        EXPECT_TRUE(Read("kova") == before) << "the lister's file changed";
    }
}

// Q at the pause and the tool's choice 3 leave the cursor behind text; the
// terminal alone gets a line end, so the prompt is not glued to it.
TEST_F(Endings, ThePromptStartsARowOfItsOwn) {
    MakeFiles(60);
    std::filesystem::copy_file(KOVA_BINARY, dir + "/kova");
    StartShell(80, 12);
    Type("clear; " + Kova + " /1");
    ASSERT_TRUE(e2e::WaitForText(run, "Q to quit>"));
    e2e::SendKeys(run, {"q"});
    EXPECT_EQ(RowOfThePrompt(), "$");
    std::vector<std::string> rows = PaneRows();
    auto prompt = std::find(rows.begin(), rows.end(), "<Press Any Key To Continue, Q to quit>");
    ASSERT_NE(prompt, rows.end());
    EXPECT_EQ(*(prompt + 1), "$");

    Type("clear; " + Kovacfg);
    ASSERT_TRUE(e2e::WaitForText(run, "Your Choice->"));
    e2e::SendKeys(run, {"3", "Enter"});
    EXPECT_EQ(RowOfThePrompt(), "$");
}

// A line typed while the shell sleeps waits in the terminal's input when
// the listing starts; its start-up question reads whatever waits, so a run
// that reads no key must put it back for the shell to run afterwards.
TEST_F(Endings, KeysTypedAheadOfARunThatReadsNoneReachTheShell) {
    std::ifstream legacy("/proc/sys/dev/tty/legacy_tiocsti");
    int allowed = 1;
    if (legacy >> allowed && allowed == 0)
        GTEST_SKIP() << "this kernel refuses TIOCSTI, which gives typed keys back";
    MakeFiles(3);
    StartShell(80, 25);
    Type("sleep 2; " + Kova + " /p");
    Type(": > typed-ahead-ok");
    ASSERT_TRUE(e2e::WaitForText(run, "bytes available")) << "the listing never ran";
    EXPECT_TRUE(WaitForFile("typed-ahead-ok")) << "the line typed ahead was lost";
}

}  // namespace
