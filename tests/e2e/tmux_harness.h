// End-to-end runs of the real programs in a detached tmux terminal: start a
// program in a pane of a chosen size, send keys, wait for it to end, and
// compare what the pane shows with the screen model the program dumped
// (KORVALA_SCREEN_DUMP, honoured only by the kova_e2e and kovacfg_e2e
// variants that this suite runs), cell by cell.
//
//   e2e::Run run = e2e::Start({{KOVA_BINARY, "/2"}, dir});
//   ASSERT_TRUE(e2e::WaitForText(run, "Press Any Key"));
//   e2e::SendKeys(run, {"q"});
//   ASSERT_TRUE(e2e::WaitForExit(run));
//   EXPECT_EQ(e2e::CompareWithDump(run), "");
//
// A Run owns its tmux server: the server is killed and the run's files are
// removed when the Run goes out of scope, however the test leaves it (a
// failed ASSERT returns early). Only a test process killed outright leaves
// its server behind; that one ends by itself after two minutes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/common/temp_tree.h"

namespace e2e {

// One cell as seen: its glyph (UTF-8) and DOS attribute; -1 when the pane
// does not tell (blanks past the end of a row's text).
struct Cell {
    std::string glyph = " ";
    int attr = 7;
};

struct Screen {
    int columns = 0;
    int rows = 0;
    std::vector<std::vector<Cell>> cells;  // [row][column], from 0
    int cursorX = 1, cursorY = 1;          // from 1
    bool cursorVisible = true;
};

struct Options {
    std::vector<std::string> command;  // program path and its arguments
    std::string cwd;                   // empty: the test's own
    std::vector<std::pair<std::string, std::string>> env;
    int columns = 80;
    int rows = 25;
};

struct Run {
    std::string socket;       // private tmux server
    testkit::TempTree files;  // temporary files of this run
    std::string statusFile;   // the program's exit status, once it ended
    std::string dumpFile;     // its screen model at the end
    int status = -1;

    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // The server moves with the Run; the one it replaces is stopped.
    Run(Run&& other) noexcept;
    Run& operator=(Run&& other) noexcept;
    ~Run();
};

bool TmuxAvailable();

// `text` as one word for /bin/sh, whatever it holds.
std::string ShellQuote(const std::string& text);

// Starts the program on a cleared pane. Never fails silently: the run's
// socket is empty when tmux could not start it.
Run Start(const Options& options);
// tmux key names ("Down", "PageUp", "Enter", "Escape", "C-c") or plain
// characters.
void SendKeys(const Run& run, const std::vector<std::string>& keys);
// Text typed as it is.
void SendText(const Run& run, const std::string& text);
// Polls the pane until `text` shows; false after `millis`.
bool WaitForText(const Run& run, const std::string& text, int millis = 20000);
// Polls until the program ended; its exit status goes to run.status.
bool WaitForExit(Run& run, int millis = 20000);
// What the pane shows now, colours included.
Screen CapturePane(const Run& run);
// The same as tmux gives it: lines of text with the SGR sequences that draw
// them, for tests that care how a colour is drawn, not only which it is.
std::string CapturePaneSgr(const Run& run);
bool ReadScreenDump(const std::string& path, Screen& screen);
// "" when the pane shows the model as a terminal of its size must: rows cut
// at its width, the bottom rows when it is shorter; else the first cell (or
// the cursor) that differs. Blank cells are compared by their background
// only.
std::string FirstDifference(const Screen& pane, const Screen& model);
// Captures the pane, reads the dump and compares them.
std::string CompareWithDump(const Run& run);
// Gives the pane a new size, as a user resizing the window does (SIGWINCH).
void ResizePane(const Run& run, int columns, int rows);
// The pane's scrollback, the rows above what it shows, as text.
std::string CaptureHistory(const Run& run);
// Kills the tmux server and removes the run's files now, before the Run
// goes out of scope; stopping twice does nothing more.
void Stop(Run& run);

// The DOS attribute an SGR state stands for (used by CapturePane). The
// default foreground in bold is white (15).
int AttributeForAnsi(int fgAnsi, int bgAnsi, bool blink, bool bold = false);

}  // namespace e2e
