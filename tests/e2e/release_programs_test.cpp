// The released programs carry no test hook: the screen dump the terminal
// tests read exists only in their variants.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    char pattern[] = "/tmp/kdumpXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string dump = dir + "/dump";
    std::string command = "cd " + dir + " && KORVALA_SCREEN_DUMP=" + dump + " " +
                          KOVA_RELEASE_BINARY + " /t /p </dev/null >/dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_FALSE(std::filesystem::exists(dump));
    std::filesystem::remove_all(dir);
}

}  // namespace
