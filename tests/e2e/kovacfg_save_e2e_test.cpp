// The released tool saving the lister's file as users meet it: killed at
// random moments, while the lister runs, with standard output lost. Keys
// come from a pipe and there is no terminal, so each run is quick.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/extblock.h"
#include "tests/common/temp_tree.h"

namespace {

enum class Output { DevNull, DevFull, Closed };

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The tool started in `dir` with `keys` waiting on its standard input and
// its standard error on a pipe; not waited for.
struct Tool {
    pid_t pid = -1;
    int errFd = -1;
};

Tool StartTool(const std::string& dir, const std::string& keys, Output output) {
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (chdir(dir.c_str()) != 0) _exit(126);
        dup2(in[0], 0);
        dup2(err[1], 2);
        if (output == Output::Closed) close(1);
        if (output != Output::Closed)
            dup2(open(output == Output::DevFull ? "/dev/full" : "/dev/null", O_WRONLY), 1);
        close(in[1]);
        close(err[0]);
        execl(KOVACFG_RELEASE_BINARY, "kovacfg", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(err[1]);
    (void)!write(in[1], keys.data(), keys.size());
    close(in[1]);
    return {child, err[0]};
}

struct Ended {
    int status = -1;  // exit status, or 128 + the signal that ended it
    std::string stderrText;
};

Ended WaitFor(const Tool& tool) {
    Ended ended;
    char buffer[512];
    ssize_t n;
    while ((n = read(tool.errFd, buffer, sizeof buffer)) > 0) ended.stderrText.append(buffer, n);
    close(tool.errFd);
    int status = 0;
    waitpid(tool.pid, &status, 0);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ended;
}

Ended RunTool(const std::string& dir, const std::string& keys, Output output = Output::DevNull) {
    return WaitFor(StartTool(dir, keys, output));
}

// Colour 4 for the system slot, "ABC" for extension slot 16: one edit in
// each field, so a save cut between the fields would show.
const std::string EditBothFields = "1\n22\n4\n2\n16\nABC\n3\n";

// A small lister-like file: the tool needs only the block, and scanning a
// whole sanitizer-built lister would make each run of a loop slow.
const std::string SmallLister = std::string(30000, 'x') + "KoRvAlAeXt=" + KORVALA_SHIPPED_EXTS +
                                std::string(1, '\0') + "kOrVaLaClR=" + KORVALA_SHIPPED_CLRS +
                                std::string(1, '\0') + std::string(30000, 'y');

std::string Edited(std::string lister) {
    size_t ext = lister.find("KoRvAlAeXt=") + 11;
    lister.replace(ext + 3 * 16, 3, "ABC");
    size_t clr = lister.find("kOrVaLaClR=") + 11;
    lister.replace(clr, 24, "7bacff3e91625ddd7777784d");
    return lister;
}

TEST(KovacfgSaveE2e, FailedBellEndsNothingAndTheEditsAreSaved) {
    testkit::TempTree tree;
    const std::string before = SmallLister;
    for (Output output : {Output::DevFull, Output::Closed}) {
        Spit(tree.Path("kova"), before);
        // "9" is no menu choice: the tool rings.
        Ended ended = RunTool(tree.root, "9\n" + EditBothFields, output);
        EXPECT_EQ(ended.status, 0) << static_cast<int>(output);
        EXPECT_EQ(ended.stderrText, "") << static_cast<int>(output);
        EXPECT_TRUE(Slurp(tree.Path("kova")) == Edited(before)) << static_cast<int>(output);
    }
}

// Any moment of a run, the load and the save included, may be the one a
// kill lands on; whatever is left is the old table or the new, whole.
TEST(KovacfgSaveE2e, KillAtAnyMomentLeavesTheOldOrTheNewTable) {
    testkit::TempTree tree;
    const std::string path = tree.Path("kova");
    const std::string before = SmallLister;
    const std::string after = Edited(before);
    Spit(path, before);

    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunTool(tree.root, EditBothFields).status, 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(Slurp(path) == after);

    std::mt19937 random(28);
    std::uniform_int_distribution<long> delay(0, runTime.count() * 3 / 2);
    const int signals[] = {SIGKILL, SIGTERM, SIGHUP};
    int kept = 0, saved = 0;
    for (int round = 0; round < 200; ++round) {
        Spit(path, before);
        Tool tool = StartTool(tree.root, EditBothFields, Output::DevNull);
        usleep(static_cast<useconds_t>(delay(random)));
        kill(tool.pid, signals[round % 3]);
        WaitFor(tool);
        const std::string left = Slurp(path);
        ASSERT_TRUE(left == before || left == after) << "round " << round;
        (left == before ? kept : saved) += 1;
    }
    // Kills landed both before and after the save: the loop tried both.
    EXPECT_GT(kept, 0);
    EXPECT_GT(saved, 0);
}

// A lister that runs on the file while it is saved: its output stalls on a
// small pipe no one reads, so it is still running when the tool saves.
struct RunningLister {
    pid_t pid = -1;
    int outFd = -1;
};

RunningLister StartLister(const std::string& program, const std::string& dir) {
    int out[2];
    if (pipe(out) != 0) return {};
    fcntl(out[1], F_SETPIPE_SZ, 4096);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (chdir(dir.c_str()) != 0) _exit(126);
        dup2(out[1], 1);
        close(out[0]);
        execl(program.c_str(), "kova", "/1", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    return {child, out[0]};
}

// Reads what the lister writes until it ends; its exit status and lines.
std::pair<int, int> FinishLister(const RunningLister& lister) {
    int lines = 0;
    char buffer[4096];
    ssize_t n;
    while ((n = read(lister.outFd, buffer, sizeof buffer)) > 0)
        for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    close(lister.outFd);
    int status = 0;
    waitpid(lister.pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), lines};
}

// A running lister's file cannot be opened for writing; the save puts a new
// file in its place (through the link to it) and the running one goes on.
TEST(KovacfgSaveE2e, RunningListerIsReplacedWithItsModeOwnerAndAttributes) {
    testkit::TempTree tree;
    tree.Dir("bin");
    const std::string real = tree.Path("bin/kova-1.0");
    std::filesystem::copy_file(KOVA_RELEASE_BINARY, real);
    ASSERT_EQ(chmod(real.c_str(), 0750), 0);
    bool attributes = setxattr(real.c_str(), "user.korvala", "kept", 4, 0) == 0;
    ASSERT_EQ(symlink("bin/kova-1.0", tree.Path("kova").c_str()), 0);
    for (int i = 0; i < 300; ++i) tree.File("FILE" + std::to_string(i) + ".TXT");
    const std::string before = Slurp(real);
    struct stat old {};
    ASSERT_EQ(stat(real.c_str(), &old), 0);

    RunningLister lister = StartLister(real, tree.root);
    ASSERT_GT(lister.pid, 0);
    usleep(200 * 1000);  // started, and stalled on its full pipe
    ASSERT_EQ(open(real.c_str(), O_RDWR), -1);
    ASSERT_EQ(errno, ETXTBSY);

    // Ended at once by the end of its keys: a busy file is not read-only.
    Ended gaveUp = RunTool(tree.root, "");
    EXPECT_EQ(gaveUp.stderrText, "");
    Ended ended = RunTool(tree.root, EditBothFields);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.stderrText, "");

    struct stat now {};
    ASSERT_EQ(lstat(tree.Path("kova").c_str(), &now), 0);
    EXPECT_TRUE(S_ISLNK(now.st_mode));
    ASSERT_EQ(stat(real.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
    EXPECT_TRUE(Slurp(real) == Edited(before));
    if (attributes) {
        char value[8] = {};
        EXPECT_EQ(getxattr(real.c_str(), "user.korvala", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path("bin")),
                            std::filesystem::directory_iterator()),
              1);

    auto [status, lines] = FinishLister(lister);
    EXPECT_EQ(status, 0);
    EXPECT_GT(lines, 300);
}

}  // namespace
