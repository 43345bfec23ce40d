// Options, KOVA, the help screen, path arguments (DOS and absolute host paths), standard output
// kinds, host messages and the disk query.
#include "lister/options.h"

#include <gtest/gtest.h>

#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

struct OptionCase {
    std::vector<std::string> args;
    const char* kova;  // the KOVA variable, nullptr when unset
    int sortType;
    int columns;
    int pauseMode;
    int textMode;
    int upDown;
    int scrollMode;
};

// Each case reads the options alone, as the program does before it resolves
// any path.
const OptionCase optionCases[] = {
    {{"NONE.XYZ"}, nullptr, SortName, 4, 1, 0, 1, 0},
    {{"NONE.XYZ", "/-n"}, nullptr, SortNameReverse, 4, 1, 0, 1, 0},
    {{"NONE.XYZ", "/E"}, nullptr, SortExt, 4, 1, 0, 1, 0},
    {{"NONE.XYZ", "/-E"}, nullptr, SortExtReverse, 4, 1, 0, 1, 0},
    {{"NONE.XYZ", "/dx"}, nullptr, SortDate, 4, 1, 0, 1, 0},  // characters after the letter ignored
    {{"NONE.XYZ", "/-d"}, nullptr, SortDateReverse, 4, 1, 0, 1, 0},
    {{"NONE.XYZ", "/s"}, nullptr, SortSize, 4, 1, 0, 1, 0},
    {{"NONE.XYZ", "/-S"}, nullptr, SortSizeReverse, 4, 1, 0, 1, 0},
    {{"NONE.XYZ", "/1"}, nullptr, SortName, 1, 1, 0, 1, 0},
    {{"NONE.XYZ", "/6"}, nullptr, SortName, 6, 1, 0, 1, 0},
    {{"NONE.XYZ", "/p/t"}, nullptr, SortName, 4, 0, 0, 1, 0},      // only /p counts
    {{"NONE.XYZ", "/p", "/p"}, nullptr, SortName, 4, 0, 0, 1, 0},  // a second /p leaves it off
    {{"NONE.XYZ", "/T", "/L", "/O"}, nullptr, SortName, 4, 1, 1, 0, 1},
    {{"NONE.XYZ"}, "2", SortName, 2, 1, 0, 1, 0},
    {{"NONE.XYZ", "/s"}, "2", SortSize, 4, 1, 0, 1, 0},  // a command-line option turns KOVA off
    {{"NONE.XYZ"}, "pd2", SortDate, 2, 0, 0, 1, 0},
    {{"NONE.XYZ"}, "-s", SortSizeReverse, 4, 1, 0, 1, 0},
    {{"NONE.XYZ"}, "/p /t", SortName, 4, 0, 1, 1, 0},  // slash and blank dropped silently
    {{"NONE.XYZ"}, "/-d", SortDateReverse, 4, 1, 0, 1, 0},
    {{"NONE.XYZ"}, "h", SortName, 4, 1, 0, 1, 0},
    {{"NONE.XYZ"}, "-", SortName, 4, 1, 0, 1, 0},
    {{"NONE.XYZ"}, "xyz", SortName, 4, 1, 0, 1, 0},
    {{"NONE.XYZ"}, "rR3", SortName, 3, 1, 0, 1, 0},
};

TEST(Options, EachOptionAndTheKovaVariableSetTheirGlobals) {
    for (const auto& c : optionCases) {
        std::string label = c.kova ? c.kova : "(unset)";
        for (const auto& a : c.args) label += " " + a;
        SCOPED_TRACE(label);
        FreshLister(25, true);  // standard output is the terminal: options alone decide
        SetKova(c.kova);
        EXPECT_EQ(ReadOptionsOf(c.args), 0);
        EXPECT_EQ(SortType, c.sortType);
        EXPECT_EQ(Columns, c.columns);
        EXPECT_EQ(PauseMode, c.pauseMode);
        EXPECT_EQ(TextMode, c.textMode);
        EXPECT_EQ(UpDown, c.upDown);
        EXPECT_EQ(ScrollMode, c.scrollMode);
        // The variable never prints anything, not even for invalid letters.
        EXPECT_EQ(testhost::TakeStdout(), "");
    }
    SetKova(nullptr);
}

struct StdoutCase {
    bool stdoutIsScreen;  // false: a pipe or a file, which the program cannot tell apart
    std::vector<std::string> args;
    const char* kova;
    int columns, pauseMode, textMode, scrollMode, optCount;
};

// Standard output that is not the terminal gets plain text straight
// through, whatever the options say; it is no option itself, so KOVA still
// counts. On the terminal every option behaves as before.
TEST(Options, StandardOutputThatIsNotTheTerminalGetsPlainTextStraightThrough) {
    const StdoutCase cases[] = {
        {true, {}, nullptr, 4, 1, 0, 0, 0},
        {true, {"/o"}, nullptr, 4, 1, 0, 1, 1},
        {true, {"/t"}, nullptr, 4, 1, 1, 0, 1},
        {false, {}, nullptr, 4, 0, 1, 0, 0},
        {false, {"/o"}, nullptr, 4, 0, 1, 0, 1},  // no viewer into a pipe
        {false, {"/t", "/p"}, nullptr, 4, 0, 1, 0, 2},
        {false, {}, "2", 2, 0, 1, 0, 1},  // KOVA=2 kova | cat
        {false, {"/3"}, "2", 3, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        std::string label = c.stdoutIsScreen ? "terminal" : "pipe";
        for (const auto& a : c.args) label += " " + a;
        SCOPED_TRACE(label);
        FreshLister(25, c.stdoutIsScreen);
        SetKova(c.kova);
        EXPECT_EQ(ReadOptionsOf(c.args), 0);
        EXPECT_EQ(Columns, c.columns);
        EXPECT_EQ(PauseMode, c.pauseMode);
        EXPECT_EQ(TextMode, c.textMode);
        EXPECT_EQ(ScrollMode, c.scrollMode);
        EXPECT_EQ(OptCount, c.optCount);
    }
    SetKova(nullptr);
}

// A long listing into a pipe neither pauses nor opens the viewer, and holds
// no prompt; the counter went to the console, never into the pipe.
TEST(Options, AListingIntoAPipeRunsStraightThrough) {
    TempTree tree;
    for (int i = 0; i < 120; ++i) tree.File("f" + std::to_string(i));
    FreshLister(25, false);
    dos::SetHostCurrentDir(tree.root);
    SetKova(nullptr);
    testhost::ScriptKeys("");  // a key read would meet the end of input and quit
    EXPECT_EQ(RunKova({"/o"}), 0);
    std::string out = testhost::TakeStdout();
    EXPECT_EQ(out.find("Press Any Key"), std::string::npos);
    EXPECT_EQ(out.find("Reading"), std::string::npos);
    EXPECT_NE(out.find("files totaling"), std::string::npos);
    EXPECT_NE(out.find("f119"), std::string::npos) << "every row reached the pipe";
}

std::string HelpScreen(int columns) {
    return std::string("Korvala 1.0a\n") +
           "Re-created for Linux terminals by the Korvala team\n"
           "\nKorvala Help\n"
           "Usage:\n  Kova [d:][path][filename[.ext]] [options]\n\n"
           "Options:\n  (Options must be seperated by a space)\n"
           "  /c    - Clear screen first\n"
           "  /h    - This help screen\n"
           "  /p    - Toggle Pause Mode (on by default)\n"
           "  /[-]n - Sort by [Reverse] Name (Default)\n"
           "  /[-]e - Sort by [Reverse] Extension\n"
           "  /[-]d - Sort by [Reverse] Date\n"
           "  /[-]s - Sort by [Reverse] Size\n"
           "  /#    - Number of Colums. (1,2,3,4,6) (Default = " +
           std::to_string(columns) +
           ")\n"
           "  /t    - Output Text in (for printing)\n"
           "  /l    - Display files Left/Right (Up/Down default)\n"
           "  /o    - \"Scrolling\" display if larger than one screen\n";
}

// What --help adds for a Linux user; /h shows the screen as it was.
const std::string LinuxWays =
    "\nOn Linux:\n"
    "  kova /usr/bin     - a path that begins with \"/\" is listed as a path\n"
    "  kova '*.txt'      - quote a wildcard so that kova expands it\n"
    "  kova /1           - one column shows the long names beside the DOS names\n"
    "  man kova          - the whole manual\n";

struct MessageCase {
    std::vector<std::string> args;
    std::string output;
};

TEST(Options, HelpAndInvalidOptionsPrintTheirTextsAndListNothing) {
    const MessageCase cases[] = {
        {{"/h"}, HelpScreen(4)},
        {{"/?"}, HelpScreen(4)},
        {{"/2", "/H"}, HelpScreen(2)},  // the default shown is the value so far
        {{"/h", "/x"}, HelpScreen(4)},  // later arguments are not looked at
        {{"/p", "/x"}, "Korvala: x is not a valid option\n\n" + HelpScreen(4)},
        {{"--help"}, HelpScreen(4) + LinuxWays},
        {{"/3", "--help", "/x"}, HelpScreen(3) + LinuxWays},
        {{"--version"}, "kova (Korvala) 1.0a\n"},
        {{"/5"}, "Korvala: 5 is not a valid option\n\n" + HelpScreen(4)},
        {{"/0"}, "Korvala: 0 is not a valid option\n\n" + HelpScreen(4)},
        {{"/-x"}, "Korvala: -x is not a valid option\n\n" + HelpScreen(4)},
        {{"/-"}, "Korvala: - is not a valid option\n\n" + HelpScreen(4)},
        {{"/-q"}, "Korvala: -q is not a valid option\n\n" + HelpScreen(4)},
    };
    SetKova(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        FreshLister();
        EXPECT_EQ(RunKova(c.args), 0);
        EXPECT_EQ(testhost::TakeStdout(), c.output);
    }
}

TEST(Options, ClearScreenHappensDuringParsingSoTheMessageStandsAtTheTop) {
    FreshLister(25, true);
    dos::gotoxy(1, 10);
    dos::cputs("old text");
    EXPECT_EQ(RunKova({"/c", "/x"}), 0);
    EXPECT_EQ(Trimmed(1), "Korvala: x is not a valid option");
    EXPECT_EQ(Trimmed(10), "Options:");  // the old text there is gone
}

struct HostMessageCase {
    std::vector<std::string> args;
    int status;
    const char* stdoutText;
    std::string stderrText;
};

// The host's own messages go to standard error under the program's name;
// the listing's own texts stay on standard output.
TEST(Options, HostMessagesGoToStandardErrorUnderTheProgramName) {
    TempTree tree;
    tree.File("notes.txt");
    const HostMessageCase cases[] = {
        {{std::string(300, 'a')}, 1, "", "kova: path is too long (at most 254 characters)\n"},
        {{"/x"}, 0, nullptr, ""},  // the option error is the program's own text: standard output
        {{"notes.txt\\"},
         1,
         "No Files Found.\n\n",
         "kova: cannot read " + tree.root + "/notes.txt: Not a directory\n"},
        // A mistyped absolute path is "could not look", never an option.
        {{"/does/not/exist"},
         1,
         "No Files Found.\n\n",
         "kova: cannot read /does: No such file or directory\n"},
        {{"/urs/bin"},
         1,
         "No Files Found.\n\n",
         "kova: cannot read /urs: No such file or directory\n"},
    };
    SetKova(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0].substr(0, 20));
        FreshLister(25, true);
        dos::SetProgramName("kova");
        dos::SetHostCurrentDir(tree.root);
        EXPECT_EQ(RunKova(c.args), c.status);
        std::string out = testhost::TakeStdout();
        if (c.stdoutText != nullptr) {
            EXPECT_EQ(out, c.stdoutText);
        }
        EXPECT_EQ(testhost::TakeStderr(), c.stderrText);
    }
}

// Shell habits get a line on standard error and nothing else: what is
// listed, and the status, stay as they were.
TEST(Options, ShellHabitsGetAHintOnStandardError) {
    TempTree tree;
    tree.File("notes.txt");
    tree.File("a.txt");
    struct Case {
        std::vector<std::string> args;
        bool utf8Locale;
        std::string hint;  // "" for none
    };
    const std::string quote = " is listed; quote a wildcard ('*.txt') so that kova expands it\n";
    const Case cases[] = {
        {{"-l"},
         true,
         "kova: \"-l\" found nothing: options begin with \"/\" (kova /h lists them)\n"},
        {{"--all"},
         true,
         "kova: \"--all\" found nothing: options begin with \"/\" (kova /h lists them)\n"},
        {{"notes.txt"}, true, ""},
        {{"nothing"}, true, ""},  // no "-": plain "No Files Found."
        {{"/ect"},
         true,
         "kova: \"/ect\" was read as the option /e: an option is one letter after \"/\"\n"},
        {{"/-ect"},
         true,
         "kova: \"/-ect\" was read as the option /-e: an option is one letter after \"/\"\n"},
        {{"/p/t"},
         true,
         "kova: \"/p/t\" was read as the option /p: an option is one letter after \"/\"\n"},
        {{"/dx"}, true, ""},
        {{"/-dx"}, true, ""},
        {{"/1"}, true, ""},
        {{"a.txt", "notes.txt"},
         true,
         "kova: 2 paths were given and only the last, \"notes.txt\"," + quote},
        {{"-a", "-b", "-c"},
         true,
         "kova: 3 paths were given and only the last, \"-c\"," + quote +
             "kova: \"-c\" found nothing: options begin with \"/\" (kova /h lists them)\n"},
        // The user's bytes never act on the terminal: an escape shows its PC
        // glyph, a C1 control or a byte that is not UTF-8 "_"; outside a
        // UTF-8 locale all that is not ASCII is "?".
        {{"-\x1b[2J\xc2\x9b\xff\xc3\xa9"},
         true,
         "kova: \"-\u2190[2J__\u00e9\" found nothing: options begin with \"/\" (kova /h lists "
         "them)\n"},
        {{"-\x1b\xc3\xa9\x9b"},
         false,
         "kova: \"-???\" found nothing: options begin with \"/\" (kova /h lists them)\n"},
    };
    SetKova(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        FreshLister(25, true);
        testhost::SetLocaleUtf8(c.utf8Locale);
        dos::SetProgramName("kova");
        dos::SetHostCurrentDir(tree.root);
        EXPECT_EQ(RunKova(c.args), 0);
        EXPECT_EQ(testhost::TakeStderr(), c.hint);
    }
    // KOVA's letters are the user's settings, not a typing habit.
    FreshLister(25, true);
    SetKova("ect");
    EXPECT_EQ(RunKova({}), 0);
    EXPECT_EQ(testhost::TakeStderr(), "");
    SetKova(nullptr);
}

struct PathCase {
    std::vector<std::string> args;
    std::string path;  // "@" stands for the temporary directory's DOS path
    int drive;
};

TEST(Options, PathsResolveToSearchPatterns) {
    TempTree tree;
    tree.Dir("sub");
    tree.File("notes.txt");
    const PathCase cases[] = {
        {{}, "@\\*.*", 2},
        {{"sub"}, "@\\SUB\\*.*", 2},  // a directory is listed by its full path
        {{"SuB"}, "@\\SUB\\*.*", 2},  // found without regard to case
        {{"sub\\"}, "SUB\\*.*", 2},   // no directory test
        {{"\\"}, "\\*.*", 2},
        {{"*.txt"}, "*.TXT", 2},
        {{"notes.txt"}, "NOTES.TXT", 2},  // a file stays a pattern
        {{"-d"}, "-D", 2},                // a path, not an option
        {{"c:"}, "@\\*.*", 2},            // the drive's current directory
        {{"a:", "q:"}, "Q:\\*.*", 16},    // last path wins; no such drive
        {{"nothing"}, "NOTHING", 2},
    };
    SetKova(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        FreshLister();
        dos::SetHostCurrentDir(tree.root);
        EXPECT_EQ(RunKova(c.args), 0);
        std::string expected = c.path;
        if (expected[0] == '@') expected = tree.DosPath() + expected.substr(1);
        EXPECT_EQ(Path, expected);
        EXPECT_EQ(Drive, c.drive);
        // The directory test puts the current directory back.
        EXPECT_EQ(dos::HostCurrentDir(), tree.root);
    }
}

struct HostPathCase {
    std::string argument;  // "@" stands for the temporary directory's host path
    bool isPath;
};

// A Linux user types absolute host paths, and a mistyped one is "not
// found", never an option that lists something else; options keep their
// meaning as long as no host entry makes them a path.
TEST(Options, AbsoluteHostPathsAreThePathArgument) {
    TempTree tree;
    tree.Dir("sub");
    tree.File("notes.txt");
    const HostPathCase cases[] = {
        {"@", true},
        {"@/", true},
        {"@/sub", true},
        {"@/notes.txt", true},  // an existing file
        {"@/*.txt", true},      // a pattern in an existing directory
        {"@/missing", true},    // its parent exists, itself not
        {"@/missing/x", true},  // under an existing root entry: a mistyped path
        {"/tmp/nothere/x", true},
        {"/zz-no-such-root-entry/x", true},  // a second "/" after three characters or more
        {"/does/not/exist", true},
        {"/urs/bin", true},
        {"/ab/x", false},  // two characters before it: an option
        {"/", true},       // the root
        {"/p", false},
        {"/-d", false},
        {"/dx", false},
        {"/p/t", false},
        {"/tx1", false},  // no root entry "tx1": the option /t
        {"/tmp", true},
        {"/tm", false},  // three characters: always an option
    };
    for (const auto& c : cases) {
        std::string argument = c.argument;
        if (argument[0] == '@') argument = tree.root + argument.substr(1);
        SCOPED_TRACE(argument);
        EXPECT_EQ(IsHostPathArgument(argument.c_str()), c.isPath);
    }
}

// A host path shows in DOS form, "\\" between its components; "." and ".."
// go in its text; typed characters beyond ASCII become their code page 437
// bytes, as host names do, and still find their entries.
TEST(Options, AHostPathIsListedAsIfC_StoodBeforeIt) {
    TempTree tree;
    tree.Dir("sub");
    tree.File("notes.txt");
    tree.File("caf\xc3\xa9.txt");
    tree.File("Caf\xc3\xa9 Notes.txt");
    tree.File("\xe2\x82\xacuro.txt");
    SetKova(nullptr);
    struct Case {
        std::string argument, path;
        int status;
        std::int64_t found;
    } cases[] = {
        {tree.root + "/sub", tree.DosPath() + "\\SUB\\*.*", 0, 2},
        {tree.root + "/notes.txt", tree.DosPath() + "\\NOTES.TXT", 0, 1},
        {tree.root + "/*.txt", tree.DosPath() + "\\*.TXT", 0, 4},  // a pattern stays as typed
        {tree.root + "/nosuch/../notes.txt", tree.DosPath() + "\\NOSUCH\\..\\NOTES.TXT", 0, 1},
        {tree.root + "/nosuch/x", tree.DosPath() + "\\NOSUCH\\X", 1, 0},
        {"caf\xc3\xa9.txt", "CAF\x90.TXT", 0, 1},  // É is 0x90
        {"CAF\xc3\x89.TXT", "CAF\x90.TXT", 0, 1},
        {"caf\xc3\xa9 notes.txt", "CAF\x90 NOTES.TXT", 0, 1},
        {"\xe2\x82\xacuro.txt", "_URO.TXT", 0, 1},  // CP437 has no euro sign
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.argument);
        FreshLister();
        dos::SetHostCurrentDir(tree.root);
        EXPECT_EQ(RunKova({c.argument}), c.status);
        EXPECT_EQ(OptCount, 0);
        EXPECT_EQ(Path, c.path);
        EXPECT_EQ(FileCount, c.found);
        testhost::TakeStderr();
    }
}

TEST(Options, SlashAloneListsTheRoot) {
    FreshLister();
    SetKova(nullptr);
    EXPECT_EQ(RunKova({"/"}), 0);
    EXPECT_STREQ(Path, "C:\\*.*");
    EXPECT_GT(FileCount, 0);
}

TEST(Options, RootIsListedAsDriveAndBackslash) {
    FreshLister();
    dos::SetHostCurrentDir("/");
    SetKova(nullptr);
    PauseMode = 0;
    ResolvePath();
    EXPECT_STREQ(Path, "C:\\*.*");
}

TEST(Options, ClustersAboveTenThousandBytesCountAs512) {
    struct Case {
        unsigned bytesPerSector, sectorsPerCluster;
        int clusterSize;
    };
    const Case cases[] = {
        {512, 16, 8192},   {512, 32, 512},  {512, 64, 512},     {512, 128, 512}, {4096, 1, 4096},
        {10000, 1, 10000}, {10001, 1, 512}, {512, 0xFFFF, 512}, {0, 8, 512},
    };
    for (const auto& c : cases) {
        dos::dfree space{};
        space.df_bsec = c.bytesPerSector;
        space.df_sclus = c.sectorsPerCluster;
        EXPECT_EQ(ClusterSizeFor(space), c.clusterSize)
            << c.bytesPerSector << " x " << c.sectorsPerCluster;
    }
}

TEST(Options, ClusterSizeFollowsTheTenThousandRule) {
    TempTree tree;
    FreshLister();
    dos::SetHostCurrentDir(tree.root);
    ResolvePath();
    QueryDisk();
    EXPECT_NE(ClusterSize, 0);
    EXPECT_LE(ClusterSize, 10000);
    // An invalid drive still leaves a usable cluster size.
    std::strcpy(Path, "Q:\\*.*");
    Drive = 16;
    QueryDisk();
    EXPECT_EQ(ClusterSize, 512);
    EXPECT_EQ(FreeBytes, 0u);
}

}  // namespace
