// How each ending of the lister shows to a script: its exit status, what
// stands on standard output and what on standard error. "Could not look"
// (1, with a message naming the host path) is never "nothing there" (0).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

// "@" stands for the scratch tree's host path.
std::string WithRoot(std::string text, const std::string& root) {
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + root.size()))
        text.replace(at, 1, root);
    return text;
}

struct Ending {
    const char* what;
    std::vector<std::string> args;  // "@" as above
    bool terminal;                  // standard output is the terminal, so the listing pauses
    const char* keys;               // typed at the pauses
    int status;
    std::string stdoutHolds;  // a text standard output holds, empty for no check
    std::string stderrText;   // all of standard error, "@" as above
};

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunEnding(const Ending& c, const TempTree& tree) {
    FreshLister(25, c.terminal);
    dos::SetProgramName("kova");
    dos::SetHostCurrentDir(tree.root);
    testhost::ScriptKeys(c.keys);
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(WithRoot(arg, tree.root));
    Outcome outcome;
    outcome.status = RunKova(args);
    outcome.out = testhost::TakeStdout();
    outcome.err = testhost::TakeStderr();
    return outcome;
}

void Check(const Ending& c, const TempTree& tree) {
    SCOPED_TRACE(c.what);
    Outcome outcome = RunEnding(c, tree);
    EXPECT_EQ(outcome.status, c.status);
    if (!c.stdoutHolds.empty()) {
        EXPECT_NE(outcome.out.find(c.stdoutHolds), std::string::npos) << outcome.out;
    }
    EXPECT_EQ(outcome.err, WithRoot(c.stderrText, tree.root));
}

TEST(ExitStatus, EachEndingHasItsStatusAndItsMessages) {
    TempTree tree;
    tree.File("notes.txt");
    tree.Dir("sub");
    for (int i = 0; i < 60; ++i) tree.File("f" + std::to_string(i));
    SetKova(nullptr);
    const std::string notFound = "No Files Found.";
    const Ending endings[] = {
        {"a listing", {}, false, "", 0, "files totaling", ""},
        {"nothing matches", {"nothing.xyz"}, false, "", 0, notFound, ""},
        {"a last component that names nothing stays a pattern",
         {"@/nothing"},
         false,
         "",
         0,
         notFound,
         ""},
        {"a file as the last component is a pattern", {"notes.txt"}, false, "", 0, "notes", ""},
        {"the help screen", {"/h"}, false, "", 0, "Korvala Help", ""},
        {"--help", {"--help"}, false, "", 0, "Korvala Help", ""},
        {"--version", {"--version"}, false, "", 0, "kova (Korvala) 1.0a\n", ""},
        {"no other -- word is special",
         {"--x"},
         false,
         "",
         0,
         notFound,
         "kova: \"--x\" found nothing: options begin with \"/\" (kova /h lists them)\n"},
        {"an invalid option", {"/x"}, false, "", 0, "x is not a valid option", ""},
        {"a quit at the pause", {"/1"}, true, "q", 0, "", ""},
        {"a drive that does not exist", {"q:"}, false, "", 0, notFound, ""},
        {"a missing directory before the last component",
         {"NoSuch\\x.txt"},
         false,
         "",
         1,
         notFound,
         "kova: cannot read @/NoSuch: No such file or directory\n"},
        {"the same as a host path, named as typed",
         {"@/NoSuch/x.txt"},
         false,
         "",
         1,
         notFound,
         "kova: cannot read @/NoSuch: No such file or directory\n"},
        {"a missing directory to list",
         {"nosuch\\"},
         false,
         "",
         1,
         notFound,
         "kova: cannot read @/nosuch: No such file or directory\n"},
        {"a file where a directory must be",
         {"NOTES.TXT\\x"},
         false,
         "",
         1,
         notFound,
         "kova: cannot read @/notes.txt: Not a directory\n"},
        {"a missing directory under one found in another case",
         {"SUB\\gone\\*.*"},
         false,
         "",
         1,
         notFound,
         "kova: cannot read @/sub/gone: No such file or directory\n"},
        {"dots go in the text of the path", {"NOSUCH\\..\\notes.txt"}, false, "", 0, "notes", ""},
    };
    for (const Ending& c : endings) Check(c, tree);
}

// Root reads every directory, so the unreadable ones are tried in a child
// that has given up root; it ends 0 when every case held, 2 when it cannot
// give root up, else 1 (the case that failed said so on standard error).
TEST(ExitStatus, AnUnreadableDirectoryToBeSearchedEndsWithStatusOne) {
    TempTree tree;
    tree.Dir("Locked Folder");
    tree.File("Locked Folder/inside.txt");
    chmod(tree.Path("Locked Folder").c_str(), 0);
    int verdict = testkit::ExitStatusOfChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        // The message names the host path, never the alias LOCKED~1.
        const std::string message = "kova: cannot read @/Locked Folder: Permission denied\n";
        const Ending endings[] = {
            {"named on the command line",
             {"locked folder"},
             false,
             "",
             1,
             "No Files Found.",
             message},
            {"named by its alias", {"LOCKED~1"}, false, "", 1, "No Files Found.", message},
            {"named before the last component",
             {"@/Locked Folder/*.txt"},
             false,
             "",
             1,
             "No Files Found.",
             message},
        };
        for (const Ending& c : endings) {
            Outcome outcome = RunEnding(c, tree);
            if (outcome.status != c.status || outcome.err != WithRoot(c.stderrText, tree.root)) {
                std::fprintf(stderr, "%s: status %d, stderr [%s]\n", c.what, outcome.status,
                             outcome.err.c_str());
                _exit(1);
            }
        }
        // The working directory itself.
        FreshLister(25, false);
        dos::SetProgramName("kova");
        dos::SetHostCurrentDir(tree.Path("Locked Folder"));
        if (RunKova({}) != 1 || testhost::TakeStderr() != WithRoot(message, tree.root)) _exit(1);
        _exit(0);
    });
    if (verdict == 2) GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(verdict, 0);
}

}  // namespace
