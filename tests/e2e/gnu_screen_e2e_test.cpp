// A listing inside GNU screen, which answers the cursor questions itself
// and passes the colour questions on to the terminal outside: whatever
// comes back and whenever, nothing of it is left for the shell to read as
// typing, and the frame is drawn in line characters, screen drawing them one
// cell wide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/common/temp_tree.h"
#include "tests/e2e/tmux_harness.h"

namespace {

bool ScreenAvailable() {
    return std::system("command -v screen >/dev/null 2>&1") == 0;
}

TEST(GnuScreenE2e, NoAnswerIsLeftForTheShell) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (!ScreenAvailable()) GTEST_SKIP() << "screen is not installed (install-deps.sh --test)";
    testkit::TempTree dir;
    dir.File("notes.txt", 10);
    // After the listing, what waits in the terminal's input is read as the
    // shell would read it, and shown between brackets.
    const std::string inside = e2e::ShellQuote(KOVA_BINARY) +
                               " /2; stty -icanon -echo min 0 time 5;"
                               " left=$(dd bs=100 count=1 2>/dev/null | od -An -c | tr -d ' \\n');"
                               " echo \"LEFT:[$left]\"; sleep 30";
    e2e::Options options;
    options.command = {"/bin/sh", "-c",
                       "export SCREENDIR=$(mktemp -d); chmod 700 \"$SCREENDIR\";"
                       " env -u TMUX -u STY screen -q sh -c " +
                           e2e::ShellQuote(inside)};
    options.cwd = dir.root;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForText(run, "LEFT:["));
    std::string pane = e2e::CapturePaneSgr(run);
    EXPECT_NE(pane.find("LEFT:[]"), std::string::npos) << pane;
    EXPECT_NE(pane.find("notes"), std::string::npos) << pane;
    EXPECT_NE(pane.find("───"), std::string::npos) << "screen draws them narrow: " << pane;
}

}  // namespace
