// The menu loop from loading to the end: choices, the bell, saving, and
// giving up when the keys run out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/globals.h"
#include "config/kovacfg.h"
#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "tests/config/tool_test_util.h"
#include "tests/support/test_host.h"

using namespace tooltest;

namespace {

// A scratch directory that holds the lister's file, made the working
// directory as a user's run has it, and the tool's start state.
class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        Restart();
    }
    void TearDown() override { ResetToolGlobals(); }
    // A fresh screen and fresh globals for the next run in the same test.
    void Restart() {
        testhost::StartForTest(25, true);
        ResetToolGlobals();
    }
    TempTree tree;
    WorkingDir inTree{tree.root};
    std::string dir = tree.root;
    std::string path = dir + "/kova.exe";
};

struct MenuCase {
    const char* name;
    std::string keys;
    int status;         // returned, or ended with through ProgramExit
    std::string bells;  // standard output
    std::string clrs;   // colour digits in the file afterwards
    std::string row23;  // from column 8 when the run ended
};

TEST_F(Menu, ChoicesBellsAndSaving) {
    const std::string shipped = ShippedClrs;
    const std::vector<MenuCase> cases = {
        {"unknown choice rings on stdout", "x\r", 1, "\a", shipped, "  Your Choice->"},
        {"blank before the digit is no choice", " 1\r", 1, "\a", shipped, "  Your Choice->"},
        {"empty line does nothing, not even ring", "\r", 1, "", shipped, "  Your Choice->"},
        {"empty line does not repeat the last command", "1\r2\r4\r\r", 1, "", shipped,
         "  Your Choice->"},
        {"end of input never saves", "1\r2\r4\r", 1, "", shipped, "  Your Choice->"},
        {"only the first character chooses", "1 and more\r2\r4\r3x\r", 0, "",
         "7b4cff3e91625ddd7777788d", "  Your Choice->3x"},
        {"save with nothing changed keeps upper case", "3\r", 0, "", shipped, "  Your Choice->3"},
        {"same colour again saves nothing", "1\r2\r10\r3\r", 0, "", shipped, "  Your Choice->3"},
        {"Ctrl-C at the menu after an edit saves nothing", "1\r2\r4\r\x03", 1, "", shipped,
         "  Your Choice->"},
        {"Ctrl-C at a prompt saves nothing", "1\r2\r4\r1\r\x03", 1, "", shipped,
         "Change Which Extension? :"},
        {"Ctrl-C after typing part of an answer", "1\r2\r4\r1\r3\r1\x03", 1, "", shipped,
         "Enter New color for 3 :1"},
    };
    for (const MenuCase& c : cases) {
        Restart();
        const std::string before = ListerFile();
        WriteFile(path, before);
        testhost::ScriptKeys(c.keys);
        int status = -1;
        int ended = ExitStatusOf([&] { status = KovacfgMain(0, nullptr); });
        EXPECT_EQ(ended == -1 ? status : ended, c.status) << c.name;
        EXPECT_EQ(testhost::TakeStdout(), c.bells) << c.name;
        std::string expected = before;
        expected.replace(expected.find(KORVALA_CLR_MARKER) + 11, 24, c.clrs);
        EXPECT_EQ(ReadFile(path), expected) << c.name;
        EXPECT_EQ(RowFrom(23, 8), c.row23) << c.name;
    }
}

TEST_F(Menu, SavedExtensionLandsInItsSlot) {
    WriteFile(path, ListerFile());
    testhost::ScriptKeys("2\r20\rdat\r2\r9\rx.hpps\r3\r");
    EXPECT_EQ(KovacfgMain(0, nullptr), 0);
    std::string exts = ShippedExts;
    exts.replace(3 * 20, 3, "DAT");
    EXPECT_EQ(ReadFile(path), ListerFile(Block(exts, "7bacff3e91625ddd7777788d")));
    EXPECT_EQ(testhost::SleptSeconds(), 4);
}

// Ctrl-C typed on the terminal while a refusal is shown for its four
// seconds is read as the key, as at a prompt (it used to be the signal,
// which ended the tool without a word): the wait ends at once, "nothing
// saved", status 1, the file as it was.
TEST_F(Menu, CtrlCDuringTheRefusalEndsAsAtAPrompt) {
    dos::SetProgramName("kovacfg");
    testhost::KeysFromTerminal(true);
    WriteFile(path, ListerFile());
    testhost::ScriptKeys("1\r2\r4\r1\r16\r\x03");  // an edit, then slot 16, which is not set
    EXPECT_EQ(ExitStatusOf([] { KovacfgMain(0, nullptr); }), 1);
    EXPECT_EQ(testhost::SleptSeconds(), 0);
    EXPECT_EQ(testhost::TakeStderr(), "kovacfg: nothing saved\n");
    EXPECT_EQ(ReadFile(path), ListerFile());
}

struct ReadOnlyEnd {
    const char* name;
    std::string keys;
    int status;
    std::string errors;  // behind "kovacfg: <the file>"
};

// A lister's file that a save cannot open still loads and can be edited; at
// the end the host file is named, once, however the run ends, and the file
// stays as it was.
TEST_F(Menu, ReadOnlyListerFileIsNamedAtTheEndAndLeftAlone) {
    const std::string why = ": read-only (its owner may not write it)";
    const std::vector<ReadOnlyEnd> cases = {
        {"save attempt after an edit", "1\r2\r4\r3\r", 1, why + "\n"},
        {"Ctrl-C after an edit", "1\r2\r4\r\x03", 1,
         why + "; changes cannot be saved\nkovacfg: nothing saved\n"},
        {"keys run out after an edit", "1\r2\r4\r", 1, why + "; changes cannot be saved\n"},
        {"save with nothing changed", "3\r", 0, why + "; changes cannot be saved\n"},
    };
    dos::SetProgramName("kovacfg");
    const std::string before = ListerFile();
    for (const ReadOnlyEnd& c : cases) {
        Restart();
        std::remove(path.c_str());
        WriteFile(path, before);
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        testhost::TakeStderr();
        testhost::ScriptKeys(c.keys);
        int status = -1;
        int ended = ExitStatusOf([&] { status = KovacfgMain(0, nullptr); });
        EXPECT_EQ(ended == -1 ? status : ended, c.status) << c.name;
        EXPECT_EQ(testhost::TakeStderr(), "kovacfg: " + path + c.errors) << c.name;
        EXPECT_TRUE(ReadFile(path) == before) << c.name;
    }
}

TEST_F(Menu, UnloadableFileEndsBeforeTheScreenIsCleared) {
    dos::cputs("left by the shell");
    testhost::ScriptKeys("3\r");
    EXPECT_EQ(ExitStatusOf([] { KovacfgMain(0, nullptr); }), 1);
    EXPECT_EQ(RowFrom(2), "Can't Open KOVA.EXE");
    EXPECT_EQ(RowFrom(3), "Program Can't Continue.");
    EXPECT_EQ(RowFrom(1), "left by the shell");
}

}  // namespace
