// The interactive shell session that the terminal-face tests type into.
#include "tests/e2e/shell_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace e2e {

// Skips the whole test when tmux or /bin/dash is missing. `dir` copies the temporary tree's root,
// and every other method builds its paths from it.
void ShellSession::SetUp() {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (access("/bin/dash", X_OK) != 0) GTEST_SKIP() << "dash is not installed";
    ASSERT_FALSE(tree.root.empty());
    dir = tree.root;
}

// ENV is emptied so that dash -i reads no startup file, and KOVA is emptied as well.
void ShellSession::StartShell(int columns, int rows) {
    Options options;
    options.command = {"/bin/dash", "-i"};
    options.cwd = dir;
    options.columns = columns;
    options.rows = rows;
    options.env = {{"ENV", ""}, {"KOVA", ""}};
    run = Start(options);
    ASSERT_FALSE(run.socket.empty()) << "tmux could not start the shell";
    // dash gives root "# " whatever the environment says.
    Type("PS1='$ '; ulimit -c 0; unset LINES COLUMNS; clear");  // no core files from signals
    // Waits for the prompt that follows the clear.
    ASSERT_TRUE(WaitForText(run, "$"));
}

void ShellSession::Type(const std::string& line) {
    SendText(run, line);
    SendKeys(run, {"Enter"});
}

// The shell creates an empty marker file, doneN, after the line; because of the `;` it does so
// even if the command fails. The counter makes each marker unique, so the first call waits for
// done1. Returns false if the marker has not appeared within `millis`.
bool ShellSession::RunLine(const std::string& line, int millis) {
    std::string marker = "done" + std::to_string(++lines);
    Type(line + "; : > " + marker);
    return WaitForFile(marker, millis);
}

// Writes `size` bytes of 'k' and pins both the access and modification times, so listings show the
// same date on every run.
void ShellSession::MakeFile(const std::string& name, size_t size) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << std::string(size, 'k');
    timespec times[2] = {{1578000000, 0}, {1578000000, 0}};  // early January 2020
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// f0003.txt gets 3 bytes; the zero-padded names sort in creation order up to 9999 files.
void ShellSession::MakeFiles(int count) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%04d.txt", i);
        MakeFile(name, static_cast<size_t>(i));
    }
}

std::string ShellSession::Read(const std::string& name) const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls every 50 ms. The deadline is checked only after a miss, so a file that already exists
// returns true even when `millis` is 0.
bool ShellSession::WaitForFile(const std::string& name, int millis) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    std::string path = dir + "/" + name;
    while (access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<std::string> ShellSession::PaneRows() const {
    Screen pane = CapturePane(run);
    std::vector<std::string> rows;
    for (const auto& cells : pane.cells) {
        std::string text;
        for (const Cell& cell : cells) text += cell.glyph;
        // An all-blank row becomes empty, because npos + 1 wraps to 0.
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

}  // namespace e2e
