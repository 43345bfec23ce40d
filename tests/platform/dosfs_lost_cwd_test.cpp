// A working directory the host cannot give (deleted, or deeper than host
// paths reach): the services fail instead of standing in the root, and the
// lister says so instead of listing the wrong directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/dosfs_tree.h"

namespace {

using dosfs_test::TempTree;

// How the process's working directory is lost in each case.
struct LostCase {
    const char* name;
    int error;
    bool (*lose)(const TempTree& tree);
};

bool DeleteWorkingDirectory(const TempTree& tree) {
    std::string dir = tree.Path("gone");
    return mkdir(dir.c_str(), 0755) == 0 && ::chdir(dir.c_str()) == 0 && rmdir(dir.c_str()) == 0;
}

// Each step is short; only the whole path passes the host's limit.
constexpr int Depth = 25;
const std::string Step(200, 'x');

bool GoBeyondHostPaths(const TempTree& tree) {
    if (::chdir(tree.root.c_str()) != 0) return false;
    for (int depth = 0; depth < Depth; ++depth)
        if (mkdir(Step.c_str(), 0755) != 0 || ::chdir(Step.c_str()) != 0) return false;
    return true;
}

// The tree's own clean-up walks full paths, which cannot reach this deep.
void ClimbBackRemoving() {
    for (int depth = 0; depth < Depth && ::chdir("..") == 0; ++depth) rmdir(Step.c_str());
}

const std::vector<LostCase> LostCases = {
    {"deleted", ENOENT, DeleteWorkingDirectory},
    {"longer than host paths", ENAMETOOLONG, GoBeyondHostPaths},
};

// Runs `check` in a child whose working directory was lost; its exit status
// is the verdict, so the test process keeps its own directory.
int InLostDirectory(const TempTree& tree, const LostCase& lost, int (*check)(const LostCase&)) {
    pid_t child = fork();
    if (child == 0) {
        if (!lost.lose(tree)) _exit(100);
        dos::SetHostCurrentDir(".");
        int verdict = check(lost);
        if (lost.error == ENAMETOOLONG) ClimbBackRemoving();
        _exit(verdict);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int ServicesFail(const LostCase& lost) {
    char buffer[256];
    std::memset(buffer, 'Z', sizeof buffer);
    if (dos::getcwd(buffer, sizeof buffer) != nullptr || errno != lost.error) return 1;
    if (dos::getdrivedir(3, buffer, sizeof buffer) != -1 || errno != lost.error) return 2;
    if (buffer[0] != 'Z') return 3;
    dos::ffblk rec{};
    if (dos::findfirst("*.*", &rec, 0x37) == 0 || dos::findfirst("C:*.*", &rec, 0x37) == 0)
        return 4;
    if (dos::chdir("..") == 0) return 5;
    // Paths from the root do not need the lost directory.
    if (dos::findfirst("C:\\*.*", &rec, 0x37) != 0) return 6;
    return 0;
}

TEST(DosFsLostCwd, ServicesFailInsteadOfStandingInTheRoot) {
    for (const LostCase& lost : LostCases) {
        TempTree tree;
        EXPECT_EQ(InLostDirectory(tree, lost, ServicesFail), 0) << lost.name;
    }
}

// The real lister, its standard output and error kept in files.
int ListerSaysItsDirectoryIsLost(const LostCase&) {
    char out[] = "/tmp/kova_out_XXXXXX";
    char err[] = "/tmp/kova_err_XXXXXX";
    int outFd = mkstemp(out), errFd = mkstemp(err);
    pid_t kova = fork();
    if (kova == 0) {
        setsid();  // no terminal: nothing but the two files is written to
        dup2(outFd, 1);
        dup2(errFd, 2);
        execl(KOVA_BINARY, "kova", "/t", "/p", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    waitpid(kova, &status, 0);
    struct stat outInfo;
    fstat(outFd, &outInfo);
    char said[128] = {};
    ssize_t got = pread(errFd, said, sizeof said - 1, 0);
    unlink(out);
    unlink(err);
    const char expected[] = "kova: cannot find the current directory: ";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) return 1;
    if (outInfo.st_size != 0) return 2;
    if (got < 0 || std::strncmp(said, expected, sizeof expected - 1) != 0) return 3;
    return 0;
}

TEST(DosFsLostCwd, ListerReportsItAndListsNothing) {
    for (const LostCase& lost : LostCases) {
        TempTree tree;
        EXPECT_EQ(InLostDirectory(tree, lost, ListerSaysItsDirectoryIsLost), 0) << lost.name;
    }
}

}  // namespace
