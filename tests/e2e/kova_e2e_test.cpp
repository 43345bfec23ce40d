// The lister for real: its colour listing in a terminal equals its screen
// model, and a configuration block patched in the executable file changes
// the colours it lists in.
#include <gtest/gtest.h>
#include <fcntl.h>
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
#include "tests/e2e/tmux_harness.h"

namespace {

struct Dir {
    std::string path;
    Dir() {
        char pattern[] = "/tmp/kova_e2e_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Dir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void File(const std::string& name, size_t size = 0) const {
        std::ofstream(path + "/" + name) << std::string(size, 'x');
    }
};

TEST(KovaE2e, ColourListingInTheTerminalEqualsTheModel) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Dir dir;
    for (const char* name : {"notes.txt", "run.exe", "main.c", "main.h", "data.bin", "setup.bat"}) {
        dir.File(name, 1500);
    }
    std::filesystem::create_directory(dir.path + "/sub");
    e2e::Options options;
    options.command = {KOVA_BINARY, "/2"};
    options.cwd = dir.path;
    e2e::Run run = e2e::Start(options);
    ASSERT_FALSE(run.socket.empty());
    ASSERT_TRUE(e2e::WaitForExit(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::CompareWithDump(run), "");
    e2e::Stop(run);
}

TEST(KovaE2e, PausedListingQuitAtThePromptEqualsTheModel) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Dir dir;
    for (int i = 0; i < 40; ++i) dir.File("file" + std::to_string(i) + ".txt", 10);
    e2e::Options options;
    options.command = {KOVA_BINARY, "/1"};
    options.cwd = dir.path;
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
    e2e::Stop(run);
}

std::string ReadFile(const std::string& path);

// Killed while it waits for a key in raw mode, the lister still leaves the
// terminal echoing and in line mode for the shell that follows.
TEST(KovaE2e, TerminatedWhileWaitingLeavesTheTerminalAsFound) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Dir dir;
    for (int i = 0; i < 40; ++i) dir.File("file" + std::to_string(i) + ".txt", 10);
    const std::string pidFile = dir.path + "/pid";
    const std::string modesFile = dir.path + "/modes";
    e2e::Options options;
    options.command = {"/bin/sh", "-c",
                       "sh -c 'echo $$ > " + pidFile + "; exec " + KOVA_BINARY +
                           " /1' ; stty -a > " + modesFile};
    options.cwd = dir.path;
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
    e2e::Stop(run);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a program with no terminal at all, as a pipeline would.
int RunDetached(const std::string& cwd, const std::vector<std::string>& command,
                const std::string& dumpFile) {
    pid_t child = fork();
    if (child == 0) {
        setsid();  // no controlling terminal
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        setenv("KORVALA_SCREEN_DUMP", dumpFile.c_str(), 1);
        unsetenv("KOVA");
        std::vector<char*> argv;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The attribute of the first cell that starts `text` on the dumped screen.
int AttributeOf(const e2e::Screen& screen, const std::string& text) {
    for (const auto& row : screen.cells) {
        for (size_t x = 0; x + text.size() <= row.size(); ++x) {
            std::string run;
            for (size_t i = 0; i < text.size(); ++i) run += row[x + i].glyph;
            if (run == text) return row[x].attr;
        }
    }
    return -1;
}

TEST(KovaE2e, PatchedBlockChangesTheListingColours) {
    Dir dir;
    std::string program = ReadFile(KOVA_BINARY);
    size_t block = program.find(KORVALA_EXT_MARKER);
    ASSERT_NE(block, std::string::npos);
    // Slot 4 (TXT) to light red, slot 20 gets "ZZZ" in light green past the
    // blank slots 16..19, directories to light blue: as the tool writes them.
    program[block + block::ClrOffset + 4] = 'c';
    program.replace(block + block::ExtOffset + 3 * 20, 3, "ZZZ");
    program[block + block::ClrOffset + 20] = 'a';
    program[block + block::ClrOffset + 23] = '9';
    std::string patched = dir.path + "/kova";
    std::ofstream(patched, std::ios::binary) << program;
    chmod(patched.c_str(), 0755);
    std::filesystem::create_directory(dir.path + "/list");
    std::ofstream(dir.path + "/list/notes.txt") << "x";
    std::ofstream(dir.path + "/list/odd.zzz") << "x";
    std::ofstream(dir.path + "/list/other.exe") << "x";
    std::filesystem::create_directory(dir.path + "/list/sub");

    std::string dump = dir.path + "/screen.txt";
    ASSERT_EQ(RunDetached(dir.path, {patched, "list", "/p"}, dump), 0);
    e2e::Screen screen;
    ASSERT_TRUE(e2e::ReadScreenDump(dump, screen));
    EXPECT_EQ(AttributeOf(screen, "notes    txt"), 12);
    EXPECT_EQ(AttributeOf(screen, "odd      zzz"), 10);
    EXPECT_EQ(AttributeOf(screen, "other    exe"), 11);  // unchanged slot
    EXPECT_EQ(AttributeOf(screen, "sub "), 9);

    // The unpatched program still lists in the shipped colours.
    ASSERT_EQ(RunDetached(dir.path, {KOVA_BINARY, "list", "/p"}, dump), 0);
    ASSERT_TRUE(e2e::ReadScreenDump(dump, screen));
    EXPECT_EQ(AttributeOf(screen, "notes    txt"), 15);
    EXPECT_EQ(AttributeOf(screen, "odd      zzz"), 7);
    EXPECT_EQ(AttributeOf(screen, "sub "), 13);
}

}  // namespace
