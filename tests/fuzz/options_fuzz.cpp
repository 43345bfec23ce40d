// Fuzzes the lister's start-up: command-line words and the KOVA variable
// read as options, then the path resolved against a small tree with long,
// odd and non-ASCII names. The options stay in their ranges, the path fits
// its buffer, and neither the process's nor C:'s current directory moves.
//
// Input: the KOVA value, then up to eight command-line words, each ended by
// a NUL byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lister/colortable.h"
#include "lister/globals.h"
#include "lister/kova.h"
#include "lister/options.h"
#include "platform/console/program.h"
#include "platform/dosfs/dosfs.h"
#include "tests/fuzz/require.h"
#include "tests/fuzz/scratch.h"
#include "tests/support/test_host.h"

namespace {

// Made once per process; the search never changes it.
std::string MakeTree() {
    const std::string base = fuzzing::ScratchDir('o');
    for (const char* dir : {"sub", "sub/deeper", "Long Directory Name", "a.b.c", "caf\xc3\xa9",
                            "UPPER", "lower", "x2345678.abc", ".hidden"})
        mkdir((base + "/" + dir).c_str(), 0755);
    for (const char* file : {"file.txt", "sub/inner.dat", "Long File Name.text", "noext"}) {
        int fd = open((base + "/" + file).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) close(fd);
    }
    return base;
}

std::vector<std::string> WordsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size && words.size() <= 9; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    return words;
}

std::string HostWorkingDirectory() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : "";
}

// What KovaMain does before it reads the directory.
void StartUp(std::vector<std::string>& args) {
    std::vector<char*> argv;
    static char name[] = "kova";
    argv.push_back(name);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    Path[0] = '\0';
    if (ReadOptions(static_cast<int>(argv.size() - 1), argv.data()) == 1) return;
    ResolvePath();
    QueryDisk();
    UpperCase(Path);
}

void CheckOptions() {
    FUZZ_REQUIRE(SortType >= SortName && SortType <= SortSizeReverse);
    FUZZ_REQUIRE(Columns == 1 || Columns == 2 || Columns == 3 || Columns == 4 || Columns == 6);
    for (std::int16_t flag : {PauseMode, TextMode, UpDown, ScrollMode})
        FUZZ_REQUIRE(flag == 0 || flag == 1);
    FUZZ_REQUIRE(std::strlen(Path) < sizeof Path);
    for (const char* c = Path; *c != '\0'; ++c) FUZZ_REQUIRE(!(*c >= 'a' && *c <= 'z'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string tree = MakeTree();
    static const std::string hostHere = HostWorkingDirectory();
    std::vector<std::string> words = WordsOf(data, size);
    setenv("KOVA", words[0].c_str(), 1);
    std::vector<std::string> args(words.begin() + 1, words.end());

    ResetListerGlobals();
    testhost::StartForTest(25, false);
    LoadExtTable();
    dos::SetHostCurrentDir(tree);
    try {
        StartUp(args);
        CheckOptions();
    } catch (const dos::ProgramEnd&) {
        // A refused path ends the program; that is an answer too.
    }
    FUZZ_REQUIRE(dos::HostCurrentDir() == tree);
    FUZZ_REQUIRE(HostWorkingDirectory() == hostHere);
    testhost::TakeStdout();
    return 0;
}
