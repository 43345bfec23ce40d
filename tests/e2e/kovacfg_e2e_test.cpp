// The configuration tool's first screen in a real terminal: what tmux shows
// must be what the tool drew, colours included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/temp_tree.h"
#include "tests/e2e/tmux_harness.h"

namespace {

std::string PaneRow(const e2e::Screen& pane, int y) {
    std::string text;
    for (const e2e::Cell& cell : pane.cells[static_cast<size_t>(y - 1)]) text += cell.glyph;
    return text;
}

int PaneAttr(const e2e::Screen& pane, int x, int y) {
    return pane.cells[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)].attr;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KovacfgE2e, FirstScreenShowsInTerminalAsDrawnAndQuitLeavesFileAlone) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(std::filesystem::exists(KOVA_BINARY)) << "the lister is not built";
    testkit::TempTree tree;
    const std::string dir = tree.root;
    std::filesystem::copy_file(KOVA_BINARY, dir + "/kova");
    const std::string before = Slurp(dir + "/kova");

    e2e::Options options;
    options.command = {KOVACFG_BINARY};
    options.cwd = dir;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "Your Choice->"));
    e2e::Screen pane = e2e::CapturePane(run);
    ASSERT_GE(pane.rows, 23);
    EXPECT_EQ(PaneRow(pane, 1).substr(20, 25), "Korvala Configuration 1.0");
    EXPECT_EQ(PaneAttr(pane, 21, 1) & 15, 15);
    EXPECT_EQ(PaneRow(pane, 6).substr(8, 12), "EXAMPLE .EXE");
    EXPECT_EQ(PaneAttr(pane, 9, 6) & 15, 11);
    EXPECT_EQ(PaneAttr(pane, 64, 17) & 15, 13);  // "LIGHTMAGENTA" in its own colour
    EXPECT_EQ(pane.cursorX, 23);
    EXPECT_EQ(pane.cursorY, 23);

    e2e::SendKeys(run, {"3", "Enter"});
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
    e2e::Stop(run);
    EXPECT_TRUE(Slurp(dir + "/kova") == before);
}

// Typed answers are echoed and erased in place: the terminal follows the
// model through each backspace.
TEST(KovacfgE2e, EditedAnswersShowAsTheModel) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(std::filesystem::exists(KOVA_BINARY)) << "the lister is not built";
    testkit::TempTree tree;
    std::filesystem::copy_file(KOVA_BINARY, tree.root + "/kova");
    e2e::Options options;
    options.command = {KOVACFG_BINARY};
    options.cwd = tree.root;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "Your Choice->"));
    for (const char* key : {"1", "x", "BSpace", "Enter", "2", "Enter", "5", "BSpace", "4", "Enter"})
        e2e::SendKeys(run, {key});
    e2e::SendKeys(run, {"4", "BSpace", "3", "Enter"});
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
}

}  // namespace

namespace {

// The pane's text, rows joined: a message longer than a row wraps (line
// wrap is on again once the terminal is restored).
std::string PaneText(const e2e::Screen& pane) {
    std::string text;
    for (const auto& row : pane.cells)
        for (const e2e::Cell& cell : row) text += cell.glyph;
    return text;
}

// Without a lister file the reason stands whole below the tool's screen,
// not cut at column 80 nor drawn over by what the tool did afterwards.
TEST(KovacfgE2e, MessageAtTheEndIsReadWhole) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testkit::TempTree tree;
    const std::string dir = tree.root;
    const std::string tool = dir + "/kovacfg";
    std::filesystem::copy_file(KOVACFG_BINARY, tool);
    e2e::Options options;
    options.command = {tool};
    options.cwd = dir;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 1);
    std::string text = PaneText(e2e::CapturePane(run));
    const std::string message =
        "kovacfg: " + dir + "/kova.exe: not found, nor " + dir + "/kova, nor ";
    size_t at = text.find(message);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_LT(text.find("Program Can't Continue."), at);
    EXPECT_EQ(at % 80, 0u) << "the message starts a row of its own";
}

// With a read-only lister the notice stands on the bottom row; whatever
// ends the tool there, its last words stand whole on a row of their own,
// not over the notice's tail.
TEST(KovacfgE2e, LastWordsAfterTheReadOnlyNoticeStandOnARowOfTheirOwn) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(std::filesystem::exists(KOVA_BINARY)) << "the lister is not built";
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        const char* row;  // a row that must read exactly this
    };
    const std::vector<Case> cases = {
        {"Ctrl-C at the menu", {"C-c"}, "kovacfg: nothing saved"},
        {"a save",
         {"1", "Enter", "1", "Enter", "2", "Enter", "3", "Enter"},
         "Program Can't Continue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempTree tree;
        const std::string lister = tree.root + "/kova";
        std::filesystem::copy_file(KOVA_BINARY, lister);
        std::filesystem::permissions(lister, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        std::filesystem::copy_file(KOVACFG_BINARY, tree.root + "/kovacfg");
        e2e::Options options;
        options.command = {tree.root + "/kovacfg"};
        options.cwd = tree.root;
        e2e::Run run = e2e::Start(options);
        ASSERT_FALSE(run.socket.empty());
        ASSERT_TRUE(e2e::WaitForText(run, "changes cannot be saved"));
        for (const std::string& key : c.keys) e2e::SendKeys(run, {key});
        ASSERT_TRUE(e2e::WaitForExit(run));
        EXPECT_EQ(run.status, 1);
        e2e::Screen pane = e2e::CapturePane(run);
        bool found = false;
        std::string rows;
        for (int y = 1; y <= pane.rows; ++y) {
            std::string row = PaneRow(pane, y);
            row.erase(row.find_last_not_of(' ') + 1);
            found = found || row == c.row;
            rows += row + "\n";
        }
        EXPECT_TRUE(found) << rows;
    }
}

}  // namespace
