// The tool's first screen, the slot labels of later passes, and line input.
#include "config/screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/globals.h"
#include "config/kovacfg.h"
#include "platform/console/screen.h"
#include "tests/config/tool_test_util.h"
#include "tests/support/test_host.h"

using namespace std::string_literals;
using namespace tooltest;

namespace {

class ToolScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        Restart();
    }
    // A fresh screen, fresh globals and the shipped lister file.
    void Restart() {
        testhost::StartForTest(25, true);
        ResetToolGlobals();
        // The file is rewritten on every Restart, so a case that changed its mode or contents
        // leaves nothing behind for the next case in a loop.
        WriteFile(dir + "/kova.exe", ListerFile());
    }
    void TearDown() override { ResetToolGlobals(); }
    // Runs the whole tool on `keys`; it ends at the end of input with status 1.
    void RunUntilKeysRunOut(const std::string& keys) {
        testhost::ScriptKeys(keys);
        // Running out of keys ends the tool through the exit path rather than by returning, so
        // ExitStatusOf catches it; 1 is the status the menu tests expect when input ends without a
        // save.
        EXPECT_EQ(ExitStatusOf([] { KovacfgMain(0, nullptr); }), 1);
    }
    TempTree tree;
    WorkingDir inTree{tree.root};
    std::string dir = tree.root;
};

// One text the first screen should show: its 1-based column x and row y, and the colour attribute
// its cells should carry.
struct Text {
    int x, y;
    std::string text;
    int color;
};

// Builds every text of the first screen: the fixed headings, the colour legend of 15 entries at
// column 60, and the 24 slot labels in two columns of 12. Any cell not covered here must be blank,
// which the test checks.
std::vector<Text> FirstScreen() {
    std::vector<Text> texts = {
        {21, 1, "Korvala Configuration 1.0", 15},
        {8, 4, "File Extension Colors", 9},
        {60, 4, "Colors", 9},
        {20, 18, "Menu", 15},
        {8, 19, "1) Change color for extenaion", 15},
        {8, 20, "2) Change Extension", 15},
        {8, 21, "3) Save Changes and Quit", 15},
        {10, 23, "Your Choice->", 15},
    };
    // Indexed by colour number; entry 0 stays empty because the loop starts at 1 and colour 0 has
    // no legend line.
    const char* names[16] = {"",         "BLUE",         "GREEN",      "CYAN",
                             "RED",      "MAGENTA",      "BROWN",      "LIGHTGRAY",
                             "DARKGRAY", "LIGHTBLUE",    "LIGHTGREEN", "LIGHTCYAN",
                             "LIGHTRED", "LIGHTMAGENTA", "YELLOW",     "WHITE"};
    for (int n = 1; n <= 15; ++n) {
        char number[8];
        // %2d pads to width 2, so 5 becomes " 5) ", and the four-cell prefix puts every name at
        // column 64.
        std::snprintf(number, sizeof number, "%2d) ", n);
        texts.push_back({60, n + 4, number, 7});
        // Each name is drawn in its own colour, so n is also the expected attribute.
        texts.push_back({64, n + 4, names[n], n});
    }
    // Expected label and colour for slots 0 to 23 in order: the shipped file fills slots 1 to 15
    // with extensions, slots 16 to 20 are unset, and slots 21 to 23 are the hidden, system and
    // directory slots.
    const std::vector<std::pair<std::string, int>> labels = {
        {"<unknown Ext>", 7}, {"EXAMPLE .EXE", 11}, {"EXAMPLE .COM", 10}, {"EXAMPLE .BAT", 12},
        {"EXAMPLE .TXT", 15}, {"EXAMPLE .DOC", 15}, {"EXAMPLE .SYS", 3},  {"EXAMPLE .INI", 14},
        {"EXAMPLE .C  ", 9},  {"EXAMPLE .H  ", 1},  {"EXAMPLE .F  ", 6},  {"EXAMPLE .PAS", 2},
        {"EXAMPLE .OBJ", 5},  {"EXAMPLE .GIF", 13}, {"EXAMPLE .JPG", 13}, {"EXAMPLE .PCX", 13},
        {"<Not Set>    ", 7}, {"<Not Set>    ", 7}, {"<Not Set>    ", 7}, {"<Not Set>    ", 7},
        {"<Not Set>    ", 7}, {"<Hidden File>", 8}, {"<System File>", 8}, {"<Directory>", 13},
    };
    // Slots 0 to 11 go in the column at x 5 and slots 12 to 23 at x 30, both starting on row 5;
    // slot 16, for example, lands at x 30, row 9, with its label at x 34.
    for (int i = 0; i < 24; ++i) {
        int x = i < 12 ? 5 : 30;
        int y = 5 + (i < 12 ? i : i - 12);
        char number[8];
        std::snprintf(number, sizeof number, "%2d) ", i);
        texts.push_back({x, y, number, 7});
        texts.push_back({x + 4, y, labels[i].first, labels[i].second});
    }
    return texts;
}

// With empty input the tool draws its first screen, waits at the prompt and ends, so the screen
// holds exactly what was drawn before any key.
TEST_F(ToolScreen, FirstScreenHasEveryTextInPlaceAndColourAndNothingElse) {
    RunUntilKeysRunOut("");
    // 80 blanks per row; each expected text overwrites its own cells, so a stray character
    // anywhere else makes that row mismatch.
    std::vector<std::string> expected(25, std::string(80, ' '));
    for (const Text& t : FirstScreen()) {
        expected[t.y - 1].replace(t.x - 1, t.text.size(), t.text);
        EXPECT_EQ(ColorOfText(t.x, t.y, t.text), t.color)
            << "'" << t.text << "' at " << t.x << "," << t.y;
    }
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(screen::RowText(y), expected[y - 1]) << "row " << y;
    // Column 23 is just past "Your Choice->", which starts at column 10 and is 13 cells long.
    EXPECT_EQ(screen::CursorX(), 23);
    EXPECT_EQ(screen::CursorY(), 23);
}

struct LabelCase {
    const char* name;
    std::string keys;
    int x, y;
    std::string label;  // the 13 cells behind the slot number
    int color;          // of the label's first 12 cells
};

// Each case makes one edit and then runs out of keys, so the second pass has redrawn the changed
// slot. The check is that its 13 cells hold only the new label, with the cells left over from a
// longer old label blanked.
TEST_F(ToolScreen, NextPassRedrawsChangedSlotOverItsOldLabel) {
    const std::vector<LabelCase> cases = {
        {"new one-letter extension keeps one blank of <Not Set>", "2\r16\rq\r", 34, 9,
         "EXAMPLE .Q   ", 7},
        {"removed extension covers the old label", "2\r1\r\ry\r", 9, 6, "<Not Set>    ", 7},
        {"new colour", "1\r2\r4\r", 9, 7, "EXAMPLE .COM ", 4},
        {"directory slot in a new colour", "1\r23\r1\r", 34, 16, "<Directory>  ", 1},
    };
    for (const LabelCase& c : cases) {
        Restart();
        RunUntilKeysRunOut(c.keys);
        EXPECT_EQ(screen::RowText(c.y).substr(c.x - 1, 13), c.label) << c.name;
        EXPECT_EQ(ColorOfText(c.x, c.y, c.label.substr(0, 11)), c.color) << c.name;
        // The legend is drawn once and keeps its colours.
        EXPECT_EQ(ColorOfText(64, 8, "RED"), 4) << c.name;
    }
}

// Slots 1 and 2 get carriage return, line feed, backspace, bell and escape. Each must stay a
// single cell, so rows 6 and 7 keep their width, row 8 and the title are not shifted, and the
// cursor still ends at the prompt.
TEST_F(ToolScreen, ControlBytesOfAStoredExtensionShowAsGlyphsInPlace) {
    std::string exts = ShippedExts;
    // Each slot is 3 bytes, so slot n starts at byte 3*n.
    exts.replace(3 * 1, 3, "\r\n\b");
    exts.replace(3 * 2, 3,
                 "\a\x1b"
                 "Z");
    WriteFile(dir + "/kova.exe", ListerFile(Block(exts)));
    RunUntilKeysRunOut("");
    // substr(4, 16) starts at column 5 and covers the four-cell " 1) " plus the 12-cell label.
    EXPECT_EQ(screen::RowText(6).substr(4, 16), " 1) EXAMPLE .\r\n\b");
    EXPECT_EQ(screen::RowText(7).substr(4, 16),
              " 2) EXAMPLE .\a\x1b"
              "Z");
    EXPECT_EQ(screen::RowText(8).substr(4, 16), " 3) EXAMPLE .BAT");
    EXPECT_EQ(RowFrom(1), "                    Korvala Configuration 1.0");
    EXPECT_EQ(screen::CursorX(), 23);
    EXPECT_EQ(screen::CursorY(), 23);
}

// One GetLine run: the keys fed, what the buffer should hold up to its terminating zero, the echo
// on rows 1 and 2, where the cursor should stop, and, for runs that end the tool, the exit status
// and standard error.
struct LineCase {
    const char* name;
    std::string keys;
    std::string buffer;  // up to the first zero
    std::string row1;    // echo on row 1
    std::string row2;
    int cursorX, cursorY;
    // NoExit is what ExitStatusOf yields when GetLine returns instead of ending the tool.
    int status = NoExit;      // how the tool ended, when it did
    std::string errors = "";  // standard error
};

// Arrow, function and other extended keys come as 0 and a scan code; neither
// may enter a line, where a zero byte would cut an extension short.
TEST(GetLine, StoresEchoesErasesAndNeverOverrunsTheBuffer) {
    // 120 keys pass both the limit of 99 kept keys and the 80-column row, so the echo wraps: 80
    // cells on row 1, 19 on row 2, and the cursor at column 20.
    const std::string x120(120, 'x');
    const std::vector<LineCase> cases = {
        {"plain text", "abc\r", "abc", "abc", "", 4, 1},
        {"backspace erases on screen and in buffer", "ab\x7f\r", "a", "a", "", 2, 1},
        {"backspace on empty line does nothing", "\x7f\x7fx\r", "x", "x", "", 2, 1},
        {"backspace past the start stops there", "ab\x7f\x7f\x7f\r", "", "", "", 1, 1},
        {"control keys are stored like letters", "\t\x01\r", "\t\x01", "\t\x01", "", 3, 1},
        {"a typed bell shows as its glyph and rings nothing",
         "a\a"
         "b\r",
         "a\a"
         "b",
         "a\a"
         "b",
         "", 4, 1},
        {"keys beyond 99 are dropped", x120 + "\r", std::string(99, 'x'), std::string(80, 'x'),
         std::string(19, 'x'), 20, 2},
        {"backspace still works when full", x120 + "\x7fy\r", std::string(98, 'x') + "y",
         std::string(80, 'x'), std::string(18, 'x') + "y", 20, 2},
        {"arrow keys enter nothing", "a\x1b[Ab\x1b[D\x1b[B\x1b[C7\r", "ab7", "ab7", "", 4, 1},
        {"function keys enter nothing", "\x1bOPx\x1b[15~\x1b[24~\r", "x", "x", "", 2, 1},
        {"Home, End, Ins and Del enter or erase nothing", "ab\x1b[H\x1b[F\x1b[2~\x1b[3~\r", "ab",
         "ab", "", 3, 1},
        {"a typed zero byte enters nothing", "a\0b\r"s, "ab", "ab", "", 3, 1},
        {"an extended key on a full line is dropped too", x120 + "\x1b[A\x7f\r",
         std::string(98, 'x'), std::string(80, 'x'), std::string(18, 'x'), 19, 2},
        {"Ctrl-C ends the tool, saying nothing was saved",
         "ab\x03"
         "cd\r",
         "ab", "ab", "", 3, 1, 1, "kovacfg: nothing saved\n"},
        {"Ctrl-C on an empty line", "\x03", "", "", "", 1, 1, 1, "kovacfg: nothing saved\n"},
        {"end of input ends the tool without a word", "abc", "abc", "abc", "", 4, 1, 1, ""},
    };
    // Set once for all cases; the standard error messages start with this name.
    dos::SetProgramName("kovacfg");
    for (const LineCase& c : cases) {
        // GetLine is called directly, with no fixture, so each case restarts the screen and
        // globals itself.
        testhost::StartForTest(25, true);
        ResetToolGlobals();
        testhost::TakeStderr();
        testhost::ScriptKeys(c.keys);
        // Eight spare bytes past LineSize, all filled with '#', let the test see a write past the
        // buffer as a changed line[LineSize].
        char line[LineSize + 8];
        std::memset(line, '#', sizeof line);
        EXPECT_EQ(ExitStatusOf([&] { GetLine(line); }), c.status) << c.name;
        EXPECT_EQ(std::string(line), c.buffer) << c.name;
        EXPECT_EQ(line[LineSize], '#') << c.name << ": wrote past the buffer";
        EXPECT_EQ(RowFrom(1), c.row1) << c.name;
        EXPECT_EQ(RowFrom(2), c.row2) << c.name;
        EXPECT_EQ(screen::CursorX(), c.cursorX) << c.name;
        EXPECT_EQ(screen::CursorY(), c.cursorY) << c.name;
        EXPECT_EQ(testhost::TakeStderr(), c.errors) << c.name;
    }
}

// A lister's file that a save could not open: said on the bottom row before
// the first key is read, so no one makes edits that would be lost.
TEST_F(ToolScreen, ReadOnlyListerFileIsSaidOnTheBottomRowBeforeAnyKey) {
    // Mode 0444 leaves the file readable but not writable, so it still loads while a save cannot
    // open it.
    ASSERT_EQ(chmod((dir + "/kova.exe").c_str(), 0444), 0);
    dos::SetProgramName("kovacfg");
    testhost::TakeStderr();
    RunUntilKeysRunOut("");
    const std::string notice = "KOVA.EXE is read-only: changes cannot be saved";
    // The notice on row 25 in colour 12, with the cursor back at the prompt, shows it was drawn
    // before the first key was read.
    EXPECT_EQ(RowFrom(25, 8), notice);
    EXPECT_EQ(ColorOfText(8, 25, notice), 12);
    EXPECT_EQ(RowFrom(23, 8), "  Your Choice->");
    EXPECT_EQ(screen::CursorX(), 23);
    EXPECT_EQ(screen::CursorY(), 23);
    // Standard error names the full path and carries the same notice exactly once, since the empty
    // input ends the run right after drawing.
    EXPECT_EQ(testhost::TakeStderr(), "kovacfg: " + dir +
                                          "/kova.exe: read-only (its owner may not write it); "
                                          "changes cannot be saved\n");
}

}  // namespace
