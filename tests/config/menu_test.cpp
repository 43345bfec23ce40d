// The menu loop from loading to the end: choices, the bell, saving, and
// giving up when the keys run out.
#include <gtest/gtest.h>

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

struct MenuCase {
    const char* name;
    std::string keys;
    int status;         // returned, or ended with through ProgramExit
    std::string bells;  // standard output
    std::string clrs;   // colour digits in the file afterwards
    std::string row23;  // from column 8 when the run ended
};

TEST(Menu, ChoicesBellsAndSaving) {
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
    };
    for (const MenuCase& c : cases) {
        TempTree tree;
        std::string dir = tree.root;
        ASSERT_FALSE(dir.empty());
        screen::StartForTest(25, true);
        ResetToolGlobals();
        std::string saved = EnterDir(dir);
        const std::string before = ListerFile();
        WriteFile(dir + "/kova.exe", before);
        screen::ScriptKeys(c.keys);
        int status = -1;
        int ended = ExitStatusOf([&] { status = KovacfgMain(0, nullptr); });
        EXPECT_EQ(ended == -1 ? status : ended, c.status) << c.name;
        EXPECT_EQ(screen::TakeStdout(), c.bells) << c.name;
        std::string expected = before;
        expected.replace(expected.find(KORVALA_CLR_MARKER) + 11, 24, c.clrs);
        EXPECT_EQ(ReadFile(dir + "/kova.exe"), expected) << c.name;
        EXPECT_EQ(RowFrom(23, 8), c.row23) << c.name;
        ResetToolGlobals();
        LeaveDir(saved);
    }
}

TEST(Menu, SavedExtensionLandsInItsSlot) {
    TempTree tree;
    std::string dir = tree.root;
    ASSERT_FALSE(dir.empty());
    screen::StartForTest(25, true);
    ResetToolGlobals();
    std::string saved = EnterDir(dir);
    WriteFile(dir + "/kova.exe", ListerFile());
    screen::ScriptKeys("2\r20\rdat\r2\r9\rx.hpps\r3\r");
    EXPECT_EQ(KovacfgMain(0, nullptr), 0);
    std::string exts = ShippedExts;
    exts.replace(3 * 20, 3, "DAT");
    EXPECT_EQ(ReadFile(dir + "/kova.exe"), ListerFile(Block(exts, "7bacff3e91625ddd7777788d")));
    EXPECT_EQ(screen::SleptSeconds(), 4);
    ResetToolGlobals();
    LeaveDir(saved);
}

TEST(Menu, UnloadableFileEndsBeforeTheScreenIsCleared) {
    TempTree tree;
    std::string dir = tree.root;
    ASSERT_FALSE(dir.empty());
    screen::StartForTest(25, true);
    ResetToolGlobals();
    std::string saved = EnterDir(dir);
    dos::cputs("left by the shell");
    screen::ScriptKeys("3\r");
    EXPECT_EQ(ExitStatusOf([] { KovacfgMain(0, nullptr); }), 1);
    EXPECT_EQ(RowFrom(2), "Can't Open KOVA.EXE");
    EXPECT_EQ(RowFrom(3), "Program Can't Continue.");
    EXPECT_EQ(RowFrom(1), "left by the shell");
    ResetToolGlobals();
    LeaveDir(saved);
}

}  // namespace
