// The terminal shows what the console's model holds: real runs of the lister
// in a tmux pane, compared cell by cell with the screen dump it leaves.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "tests/common/temp_tree.h"
#include "tests/e2e/tmux_harness.h"

namespace {

// A directory of named files with one fixed time, removed at the end.
class ListedDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        dir = tree.root;
    }
    void MakeFile(const std::string& name, size_t size) {
        tree.File(name, static_cast<std::int64_t>(size), ListedTime);
    }
    void MakeDir(const std::string& name) { tree.Dir(name, ListedTime); }
    static constexpr std::time_t ListedTime = 1578000000;  // early January 2020

    void StartLister(const std::vector<std::string>& args, int rows) {
        e2e::Options options;
        options.command = {KOVA_BINARY};
        options.command.insert(options.command.end(), args.begin(), args.end());
        options.cwd = dir;
        options.env = {{"KOVA", ""}};
        options.rows = rows;
        run = e2e::Start(options);
        ASSERT_FALSE(run.socket.empty()) << "tmux could not start the lister";
    }

    testkit::TempTree tree;
    std::string dir;
    e2e::Run run;
};

TEST_F(ListedDirectory, ColouredListingOnTheTerminalEqualsTheModel) {
    MakeFile("alpha.txt", 10);
    MakeFile("beta.exe", 2000);
    MakeFile("gamma.com", 3);
    MakeFile("a long name.text", 7);
    MakeDir("docs");
    StartLister({"/2"}, 25);
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
}

// Scrolling one row at a time moves whole-width blocks through the
// terminal's scroll region; the row left behind must be drawn again.
TEST_F(ListedDirectory, ScrollingViewerOnTheTerminalEqualsTheModel) {
    for (int i = 1; i <= 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.txt", i);
        MakeFile(name, static_cast<size_t>(i));
    }
    StartLister({"/o", "/1"}, 12);
    ASSERT_TRUE(e2e::WaitForText(run, "q to quit (011/")) << "viewer did not open";
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Down", "(012/"}, {"Down", "(013/"}, {"Up", "(012/"},   {"PageDown", "(023/"},
        {"End", "(048/"},  {"Up", "(047/"},   {"Home", "(011/"},
    };
    for (const auto& [key, status] : steps) {
        e2e::SendKeys(run, {key});
        ASSERT_TRUE(e2e::WaitForText(run, status)) << key << " did not give " << status;
    }
    e2e::SendKeys(run, {"q"});
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
}

TEST(TmuxHarness, PaneColoursMapBackToDosAttributes) {
    EXPECT_EQ(e2e::AttributeForAnsi(-1, -1, false), 0x07);
    EXPECT_EQ(e2e::AttributeForAnsi(4, -1, false), 0x01);  // ANSI blue is DOS 1
    EXPECT_EQ(e2e::AttributeForAnsi(11, 4, false), 0x1E);  // bright yellow on blue
    EXPECT_EQ(e2e::AttributeForAnsi(15, 1, true), 0xCF);
    EXPECT_EQ(e2e::AttributeForAnsi(-1, -1, false, true), 0x0F);  // bold default: white
}

bool ServerRuns(const std::string& socket) {
    return std::system(("tmux -L " + socket + " has-session >/dev/null 2>&1").c_str()) == 0;
}

e2e::Run StartSleeper() {
    e2e::Options options;
    options.command = {"/bin/sleep", "60"};
    return e2e::Start(options);
}

std::string FailedRunSocket;
void StartThenFailAnAssertion() {
    e2e::Run run = StartSleeper();
    FailedRunSocket = run.socket;
    ASSERT_TRUE(run.socket.empty()) << "assertion failed on purpose";
}

// A failed assertion returns early from the test; the run's server must not
// outlive it, nor may a server that was handed on end early.
TEST(TmuxHarness, ServerEndsWithTheRunThatOwnsIt) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    EXPECT_FATAL_FAILURE(StartThenFailAnAssertion(), "assertion failed on purpose");
    ASSERT_FALSE(FailedRunSocket.empty());
    EXPECT_FALSE(ServerRuns(FailedRunSocket));

    e2e::Run kept;
    std::string socket;
    {
        e2e::Run first = StartSleeper();
        socket = first.socket;
        ASSERT_TRUE(ServerRuns(socket));
        kept = std::move(first);
    }
    EXPECT_TRUE(ServerRuns(socket)) << "the moved run's server was stopped";
    kept = StartSleeper();
    EXPECT_FALSE(ServerRuns(socket)) << "the replaced run's server still runs";
}

}  // namespace
