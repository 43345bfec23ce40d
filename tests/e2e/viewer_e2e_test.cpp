// The lister's scrolling viewer in a real terminal: the arrow keys scroll the
// terminal itself, and what it shows at the end must be the screen model,
// with the cursor back on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// 58 files, "." and ".." in one column: 66 lines, longer than the 24 rows
// of the view.
void MakeListingDir(const testkit::TempTree& tree) {
    for (int i = 0; i < 58; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "F%03d.TXT", i);
        tree.File(name, i);
    }
}

TEST(ViewerE2e, DownAndEndScrollTheTerminalAsTheModelAndQuitShowsTheCursor) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testkit::TempTree tree;
    MakeListingDir(tree);
    const std::string dir = tree.root;

    e2e::Options options;
    options.command = {KOVA_BINARY, "/o", "/1"};
    options.cwd = dir;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "(024/066)"));
    EXPECT_TRUE(StartsWith(PaneRow(e2e::CapturePane(run), 1), "Korvala 1.0a"));

    e2e::SendKeys(run, {"Down"});
    ASSERT_TRUE(e2e::WaitForText(run, "(025/066)"));
    e2e::Screen pane = e2e::CapturePane(run);
    EXPECT_TRUE(StartsWith(PaneRow(pane, 1), "Path: ")) << "the terminal did not scroll by one";
    EXPECT_TRUE(StartsWith(PaneRow(pane, 24), "F019     TXT")) << PaneRow(pane, 24);

    e2e::SendKeys(run, {"End"});
    ASSERT_TRUE(e2e::WaitForText(run, "(066/066)"));
    pane = e2e::CapturePane(run);
    EXPECT_TRUE(StartsWith(PaneRow(pane, 1), "F037     TXT")) << PaneRow(pane, 1);
    EXPECT_NE(PaneRow(pane, 24).find("bytes available on drive C:"), std::string::npos);

    e2e::SendKeys(run, {"q"});
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
    EXPECT_TRUE(e2e::CapturePane(run).cursorVisible) << "cursor left hidden after the viewer";
}

// The console scrolls the terminal for each arrow key and draws only what
// the scroll cannot: mixes of keys, in one and four columns with rows of
// different lengths, must still leave the terminal equal to the model.
TEST(ViewerE2e, KeyMixesLeaveTheTerminalEqualToTheModel) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testkit::TempTree tree;
    for (int i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "F%03d.%s", i, i % 3 == 0 ? "TXT" : "EXE");
        tree.File(name, i * 37);
        if (i % 7 == 6) tree.Dir("D" + std::to_string(i));
    }
    struct Case {
        const char* columns;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"/4", {"Down", "Down", "Up", "Up", "Up", "PageDown", "Down", "Up", "End", "Up", "Down"}},
        {"/1", {"Down", "Up", "Down", "Down", "Home", "Up", "PageDown", "Up", "Up", "Down"}},
        {"/4", {"End", "Up", "Up", "Up", "Home", "Down", "Space", "Up"}},
    };
    for (const Case& c : cases) {
        e2e::Options options;
        options.command = {KOVA_BINARY, "/o", c.columns};
        options.cwd = tree.root;
        e2e::Run run = e2e::Start(options);
        ASSERT_FALSE(run.socket.empty());
        ASSERT_TRUE(e2e::WaitForText(run, "q to quit ("));
        for (const std::string& key : c.keys) e2e::SendKeys(run, {key});
        e2e::SendKeys(run, {"q"});
        ASSERT_TRUE(e2e::WaitForExit(run));
        EXPECT_EQ(e2e::CompareWithDump(run), "") << c.columns << " " << c.keys.size() << " keys";
    }
}

// Scrolling and paging redraw inside the screen: not one copy of the title,
// the path or the top rule goes into the terminal's scrollback.
TEST(ViewerE2e, ScrollingPushesNothingIntoTheScrollback) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testkit::TempTree tree;
    MakeListingDir(tree);
    e2e::Options options;
    options.command = {KOVA_BINARY, "/o", "/1"};
    options.cwd = tree.root;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "(024/066)"));
    const std::string before = e2e::CaptureHistory(run);
    struct Step {
        const char* key;
        const char* status;
    };
    for (const Step& step :
         {Step{"Down", "(025/066)"}, Step{"Down", "(026/066)"}, Step{"Up", "(025/066)"},
          Step{"PageDown", "(049/066)"}, Step{"End", "(066/066)"}, Step{"Home", "(024/066)"}}) {
        e2e::SendKeys(run, {step.key});
        ASSERT_TRUE(e2e::WaitForText(run, step.status)) << step.key;
    }
    EXPECT_EQ(e2e::CaptureHistory(run), before);
    e2e::SendKeys(run, {"q"});
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(e2e::CompareWithDump(run), "");
}

}  // namespace
