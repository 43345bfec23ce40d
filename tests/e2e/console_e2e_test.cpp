// The terminal shows what the console's model holds: real runs of the lister
// in a tmux pane, compared cell by cell with the screen dump it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/e2e/tmux_harness.h"

namespace {

// A directory of named files with one fixed time, removed at the end.
class ListedDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        char path[] = "/tmp/korvala-e2e-dir-XXXXXX";
        ASSERT_NE(mkdtemp(path), nullptr);
        dir = path;
    }
    void TearDown() override {
        e2e::Stop(run);
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }
    void MakeFile(const std::string& name, size_t size) {
        std::string path = dir + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::string content(size, 'k');
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
        FixTime(path);
    }
    void MakeDir(const std::string& name) {
        std::string path = dir + "/" + name;
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        FixTime(path);
    }
    static void FixTime(const std::string& path) {
        timespec times[2] = {{1578000000, 0}, {1578000000, 0}};  // early January 2020
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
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
}

}  // namespace
