// The lister for real: its colour listing in a terminal equals its screen
// model, and a configuration block patched in the executable file changes
// the colours it lists in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/extblock.h"
#include "tests/common/exit_status.h"
#include "tests/common/temp_tree.h"
#include "tests/e2e/tmux_harness.h"

namespace {

using testkit::TempTree;

TEST(KovaE2e, ColourListingInTheTerminalEqualsTheModel) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir;
    for (const char* name : {"notes.txt", "run.exe", "main.c", "main.h", "data.bin", "setup.bat"}) {
        dir.File(name, 1500);
    }
    std::filesystem::create_directory(dir.root + "/sub");
    e2e::Options options;
    options.command = {KOVA_BINARY, "/2"};
    options.cwd = dir.root;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
}

TEST(KovaE2e, PausedListingQuitAtThePromptEqualsTheModel) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir;
    for (int i = 0; i < 40; ++i) dir.File("file" + std::to_string(i) + ".txt", 10);
    e2e::Options options;
    options.command = {KOVA_BINARY, "/1"};
    options.cwd = dir.root;
    options.rows = 15;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "Q to quit>"));
    e2e::SendKeys(run, {"Down"});  // an extended key goes on, once
    ASSERT_TRUE(e2e::WaitForText(run, "file2 "));
    e2e::SendKeys(run, {"q"});
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
}

std::string ReadFile(const std::string& path);

std::string PaneRow(const e2e::Screen& pane, int y) {
    std::string text;
    for (const e2e::Cell& cell : pane.cells[static_cast<size_t>(y - 1)]) text += cell.glyph;
    return text;
}

// Files of /usr/bin's size class once made every four-column row 80
// characters long: the terminal wrapped each, and the title scrolled away
// before the first pause. Their sizes now fit the field in K.
TEST(KovaE2e, BigFilesKeepEveryRowWithinTheScreenAndTheTitleOnTop) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir;
    for (int i = 0; i < 100; ++i) dir.File("big" + std::to_string(i), 127'015'960);  // sparse
    e2e::Options options;
    options.command = {KOVA_BINARY};
    options.cwd = dir.root;
    options.env = {{"KOVA", ""}};
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "Q to quit>"));
    e2e::Screen pane = e2e::CapturePane(run);
    EXPECT_EQ(PaneRow(pane, 1).rfind("Korvala 1.0a", 0), 0u) << PaneRow(pane, 1);
    EXPECT_NE(PaneRow(pane, 4).find("124040K"), std::string::npos) << PaneRow(pane, 4);
    e2e::SendKeys(run, {"q"});
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(e2e::CompareWithDump(run), "");
}

// In a terminal, standard output that is a pipe or a file still gets the
// whole listing as plain text: no pause waits for a key nobody can see, no
// progress counter lands in it, and KOVA still counts.
TEST(KovaE2e, ListingIntoAPipeOrAFileRunsStraightThroughAsPlainText) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir, elsewhere;  // the output file must not be listed itself
    for (int i = 0; i < 40; ++i) dir.File("file" + std::to_string(i) + ".txt", 10);
    const std::string kova = KOVA_BINARY;
    for (const std::string& into : {std::string(" | cat > "), std::string(" > ")}) {
        SCOPED_TRACE(into);
        const std::string out = elsewhere.root + "/out";
        e2e::Options options;
        options.command = {"/bin/sh", "-c", "KOVA=2o " + kova + into + out};
        options.cwd = dir.root;
        options.rows = 15;
        e2e::Run run = e2e::Start(options);
        ASSERT_FALSE(run.socket.empty());
        ASSERT_TRUE(e2e::WaitForExit(run)) << "it waited for a key";
        EXPECT_EQ(run.status, 0);
        e2e::Stop(run);
        std::string listing = ReadFile(out);
        EXPECT_EQ(listing.rfind("Korvala 1.0a\nPath: ", 0), 0u) << listing;
        EXPECT_EQ(listing.find("Press Any Key"), std::string::npos);
        EXPECT_EQ(listing.find("Reading Files"), std::string::npos);
        EXPECT_EQ(listing.find('\x1b'), std::string::npos) << "no colour in plain text";
        // Two columns from KOVA, whose /o viewer is ignored: 42 entries.
        EXPECT_NE(listing.find("---------------------------------------+"), std::string::npos);
        EXPECT_NE(listing.find("  42 files totaling"), std::string::npos);
        std::remove(out.c_str());
    }
}

// Killed while it waits for a key in raw mode, the lister still leaves the
// terminal echoing and in line mode for the shell that follows.
TEST(KovaE2e, TerminatedWhileWaitingLeavesTheTerminalAsFound) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir;
    for (int i = 0; i < 40; ++i) dir.File("file" + std::to_string(i) + ".txt", 10);
    const std::string pidFile = dir.root + "/pid";
    const std::string modesFile = dir.root + "/modes";
    e2e::Options options;
    options.command = {
        "/bin/sh", "-c",
        "sh -c 'echo $$ > " + pidFile + "; exec " + KOVA_BINARY + " /1' ; stty -a > " + modesFile};
    options.cwd = dir.root;
    options.rows = 15;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "Q to quit>"));
    ASSERT_EQ(kill(std::stoi(ReadFile(pidFile)), SIGTERM), 0);
    ASSERT_TRUE(e2e::WaitForExit(run));
    std::string modes = ReadFile(modesFile);
    ASSERT_NE(modes.find("icanon"), std::string::npos) << modes;
    for (const char* off : {"-icanon", "-echo ", "-isig", "-icrnl", "-ixon"}) {
        EXPECT_EQ(modes.find(off), std::string::npos) << off << " left behind:\n" << modes;
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the lister in a terminal (where it lists in colour) and reads the
// screen model it ended with.
bool ListedScreen(const std::string& cwd, const std::vector<std::string>& command,
                  e2e::Screen& screen) {
    e2e::Options options;
    options.command = command;
    options.cwd = cwd;
    options.env = {{"KOVA", ""}};
    e2e::Run run = e2e::Start(options);
    bool ended = !run.socket.empty() && e2e::WaitForExit(run) && run.status == 0 &&
                 e2e::ReadScreenDump(run.dumpFile, screen);
    return ended;
}

// The attribute of the first cell that starts `text` on the dumped screen,
// read row after row as one run.
int AttributeOf(const e2e::Screen& screen, const std::string& text) {
    std::vector<e2e::Cell> cells;
    for (const auto& row : screen.cells) cells.insert(cells.end(), row.begin(), row.end());
    for (size_t x = 0; x + text.size() <= cells.size(); ++x) {
        std::string run;
        for (size_t i = 0; i < text.size(); ++i) run += cells[x + i].glyph;
        if (run == text) return cells[x].attr;
    }
    return -1;
}

TEST(KovaE2e, PatchedBlockChangesTheListingColours) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir;
    std::string program = ReadFile(KOVA_BINARY);
    size_t block = program.find(KORVALA_EXT_MARKER);
    ASSERT_NE(block, std::string::npos);
    // Slot 4 (TXT) to light red, slot 20 gets "ZZZ" in light green past the
    // blank slots 16..19, directories to light blue: as the tool writes them.
    program[block + block::ClrOffset + 4] = 'c';
    program.replace(block + block::ExtOffset + 3 * 20, 3, "ZZZ");
    program[block + block::ClrOffset + 20] = 'a';
    program[block + block::ClrOffset + 23] = '9';
    std::string patched = dir.root + "/kova";
    std::ofstream(patched, std::ios::binary) << program;
    chmod(patched.c_str(), 0755);
    std::filesystem::create_directory(dir.root + "/list");
    std::ofstream(dir.root + "/list/notes.txt") << "x";
    std::ofstream(dir.root + "/list/odd.zzz") << "x";
    std::ofstream(dir.root + "/list/other.exe") << "x";
    std::filesystem::create_directory(dir.root + "/list/sub");

    e2e::Screen screen;
    ASSERT_TRUE(ListedScreen(dir.root, {patched, "list", "/p"}, screen));
    EXPECT_EQ(AttributeOf(screen, "notes    txt"), 12);
    EXPECT_EQ(AttributeOf(screen, "odd      zzz"), 10);
    EXPECT_EQ(AttributeOf(screen, "other    exe"), 11);  // unchanged slot
    EXPECT_EQ(AttributeOf(screen, "sub "), 9);

    // The unpatched program still lists in the shipped colours.
    ASSERT_TRUE(ListedScreen(dir.root, {KOVA_BINARY, "list", "/p"}, screen));
    EXPECT_EQ(AttributeOf(screen, "notes    txt"), 15);
    EXPECT_EQ(AttributeOf(screen, "odd      zzz"), 7);
    EXPECT_EQ(AttributeOf(screen, "sub "), 13);
}

}  // namespace
