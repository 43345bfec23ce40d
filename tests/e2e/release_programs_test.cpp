// The released programs as a user runs them: no test hook (the screen dump
// the terminal tests read exists only in their variants), and the GNU words.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/common/temp_tree.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReleasePrograms, HoldNoScreenDumpCode) {
    for (const char* program : {KOVA_RELEASE_BINARY, KOVACFG_RELEASE_BINARY}) {
        std::string bytes = ReadFile(program);
        ASSERT_FALSE(bytes.empty()) << program;
        EXPECT_EQ(bytes.find("KORVALA_SCREEN_DUMP"), std::string::npos) << program;
        EXPECT_EQ(bytes.find("korvala-screen"), std::string::npos) << program;
    }
}

// The variable that once made a shipped program create any file it named.
TEST(ReleasePrograms, IgnoreTheScreenDumpVariable) {
    testkit::TempTree tree;
    const std::string& dir = tree.root;
    ASSERT_FALSE(dir.empty());
    std::string dump = dir + "/dump";
    std::string command = "cd " + dir + " && KORVALA_SCREEN_DUMP=" + dump + " " +
                          KOVA_RELEASE_BINARY + " /t /p </dev/null >/dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_FALSE(std::filesystem::exists(dump));
}

struct Answer {
    const char* program;
    const char* word;
    const char* begins;  // what standard output begins with
};

// "--help" and "--version" answer as GNU programs do, with status 0, before
// anything is looked for: the tool, run where no lister is, must not fail.
TEST(ReleasePrograms, AnswerHelpAndVersionWithStatusZero) {
    const Answer answers[] = {
        {KOVA_RELEASE_BINARY, "--version", "kova (Korvala) 1.0a\n"},
        {KOVA_RELEASE_BINARY, "--help", "Korvala 1.0a\n"},
        {KOVACFG_RELEASE_BINARY, "--version", "kovacfg (Korvala) 1.0\n"},
        {KOVACFG_RELEASE_BINARY, "--help", "Usage: kovacfg\n"},
    };
    testkit::TempTree tree;
    const std::string& dir = tree.root;
    ASSERT_FALSE(dir.empty());
    for (const Answer& a : answers) {
        SCOPED_TRACE(std::string(a.program) + " " + a.word);
        std::string command =
            "cd " + dir + " && setsid -w " + a.program + " " + a.word + " </dev/null 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(out.rfind(a.begins, 0), 0u) << out;
    }
}

}  // namespace
