// White on black is drawn in the terminal's own foreground, bold, so that
// the title reads on a white background too; the picture is unchanged.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/temp_tree.h"
#include "tests/e2e/tmux_harness.h"

namespace {

TEST(LightThemeE2e, TitleIsTheDefaultForegroundInBold) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testkit::TempTree dir;
    dir.File("notes.txt", 10);
    e2e::Options options;
    options.command = {KOVA_BINARY, "/2"};
    options.cwd = dir.root;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForExit(run));
    std::string pane = e2e::CapturePaneSgr(run);
    size_t title = pane.find("Korvala 1.0a");
    ASSERT_NE(title, std::string::npos) << pane;
    size_t sgr = pane.rfind("\x1b[", title);
    ASSERT_NE(sgr, std::string::npos) << "the title has no colour of its own";
    EXPECT_EQ(pane.substr(sgr, title - sgr), "\x1b[1m") << "bright white (97) would vanish";
    EXPECT_EQ(e2e::CompareWithDump(run), "") << "still white (15) in the picture";
}

}  // namespace
