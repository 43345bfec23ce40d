// The console's effects on the screen model, with no terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "tests/support/test_host.h"

namespace {

// Each test begins on a fresh five-row model, which is why the later checks expect a height of 5
// and treat row 6 as off the screen.
class ConsoleModel : public ::testing::Test {
  protected:
    void SetUp() override { testhost::StartForTest(5, true); }
};

// For an all-blank row, find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is
// the empty string that the expected rows use for blank rows.
std::string Trimmed(int y) {
    std::string row = screen::RowText(y);
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// One cputs call: the cursor is placed at the start, the text is written, and then the cursor is
// checked against the end position and the rows against the expected text.
struct TextCase {
    const char* name;
    int startX, startY;
    std::string text;
    int endX, endY;
    std::vector<std::string> rows;  // expected rows 1..5, trailing blanks trimmed
};

TEST_F(ConsoleModel, ControlsWrapAndScrollMoveTheCursorAsThePcDoes) {
    const std::string full(80, 'x');
    // Worked case "wrap on the last row scrolls": 'p' fills column 80 of row 5, and the wrap to a
    // row 6 scrolls the screen, so 'p' ends up on row 4 and 'q' at column 1 of row 5, leaving the
    // cursor at 2,5.
    const std::vector<TextCase> cases = {
        {"newline keeps the column", 3, 1, "ab\ncd", 7, 2, {"  ab", "    cd", "", "", ""}},
        {"carriage return goes to column 1", 1, 1, "abc\rX", 2, 1, {"Xbc", "", "", "", ""}},
        {"backspace steps back one", 1, 1, "abc\bX", 4, 1, {"abX", "", "", "", ""}},
        {"backspace stops at column 1", 1, 2, "\b\bZ", 2, 2, {"", "Z", "", "", ""}},
        {"bell changes no cell", 1, 1, "a\ab", 3, 1, {"ab", "", "", "", ""}},
        {"writing column 80 wraps at once",
         79,
         1,
         "yz",
         1,
         2,
         {std::string(78, ' ') + "yz", "", "", "", ""}},
        {"a full row then newline skips a row", 1, 1, full + "\n", 1, 3, {full, "", "", "", ""}},
        {"newline on the last row scrolls", 1, 5, "a\nb", 3, 5, {"", "", "", "a", " b"}},
        {"wrap on the last row scrolls",
         80,
         5,
         "pq",
         2,
         5,
         {"", "", "", std::string(79, ' ') + "p", "q"}},
        {"tab is a glyph on the console", 1, 1, "\t", 2, 1, {"\t", "", "", "", ""}},
    };
    // Each case starts the model again, because SetUp runs once per test and otherwise a case
    // would inherit the cells and cursor of the case before it.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        testhost::StartForTest(5, true);
        dos::gotoxy(c.startX, c.startY);
        dos::cputs(c.text.c_str());
        EXPECT_EQ(screen::CursorX(), c.endX);
        EXPECT_EQ(screen::CursorY(), c.endY);
        // Each case needs exactly five expected rows, indexed from y - 1.
        for (int y = 1; y <= 5; ++y) EXPECT_EQ(Trimmed(y), c.rows[y - 1]) << "row " << y;
    }
}

// The '\n' on the last row scrolls the screen, so 'A' and its attribute are found on row 4, and
// the new row 5 is blank.
TEST_F(ConsoleModel, TextTakesTheCurrentAttributeAndScrolledInRowIsBlank) {
    dos::textattr(0x1E);
    dos::gotoxy(1, 5);
    dos::cputs("A\n");
    EXPECT_EQ(screen::At(1, 4).ch, 'A');
    EXPECT_EQ(screen::At(1, 4).attr, 0x1E);
    EXPECT_EQ(Trimmed(5), "");
}

// Each of the three bytes takes one cell, so the cursor advances from column 1 to column 4.
TEST_F(ConsoleModel, ByteZeroAndHighBytesAreStoredAsGivenNotAsControls) {
    dos::putch(0);
    dos::putch(27);
    dos::putch(196);
    EXPECT_EQ(screen::At(1, 1).ch, 0);
    EXPECT_EQ(screen::At(2, 1).ch, 27);
    EXPECT_EQ(screen::At(3, 1).ch, 196);
    EXPECT_EQ(screen::CursorX(), 4);
}

// The 19 counted characters include the leading carriage return, which moves the cursor but fills
// no cell.
TEST_F(ConsoleModel, CprintfFormatsAndReturnsTheLength) {
    EXPECT_EQ(dos::cprintf("\rReading Files (%d)", 12), 19);
    EXPECT_EQ(Trimmed(1), "Reading Files (12)");
}

// Worked cases: 0x70 with 0x8C gives 0xFC, keeping background 7 and taking blink and foreground C
// from the colour; 0x8F with 2 gives 0x02, dropping the old blink; 0x47 with 0x1B gives 0x4B,
// ignoring the colour's 0x10 bit.
TEST_F(ConsoleModel, TextcolorKeepsBackgroundAndSetsBlink) {
    struct Case {
        int start, color, expected;
    };
    const std::vector<Case> cases = {
        {0x07, 14, 0x0E}, {0x1F, 4, 0x14}, {0x70, 0x8C, 0xFC}, {0x8F, 2, 0x02}, {0x47, 0x1B, 0x4B},
    };
    for (const Case& c : cases) {
        dos::textattr(c.start);
        dos::textcolor(c.color);
        dos::text_info info{};
        dos::gettextinfo(&info);
        // std::hex makes a failure print the case's start attribute and colour in hexadecimal.
        EXPECT_EQ(info.attribute, c.expected) << std::hex << c.start << " " << c.color;
    }
}

TEST_F(ConsoleModel, StartsInAttribute7WithTheCursorHomeAndVisible) {
    dos::text_info info{};
    dos::gettextinfo(&info);
    EXPECT_EQ(info.screenwidth, 80);
    EXPECT_EQ(info.screenheight, 5);
    EXPECT_EQ(info.attribute, 7);
    EXPECT_EQ(info.curx, 1);
    EXPECT_EQ(info.cury, 1);
    EXPECT_TRUE(screen::CursorVisible());
}

// The second start uses a different height and flag, and it must discard the attribute, the hidden
// cursor, the cursor position, the cells and the captured "out" on standard output.
TEST_F(ConsoleModel, StartForTestForgetsEverythingOfTheTestBefore) {
    dos::textattr(0x4F);
    dos::cputs("dirty");
    dos::setcursor(0);
    dos::printf("out");
    testhost::StartForTest(3, false);
    EXPECT_EQ(screen::Rows(), 3);
    EXPECT_EQ(Trimmed(1), "");
    EXPECT_EQ(screen::At(1, 1).attr, 7);
    EXPECT_TRUE(screen::CursorVisible());
    EXPECT_EQ(screen::CursorX(), 1);
    EXPECT_EQ(testhost::TakeStdout(), "");
}

// ASSERT stops at the first wrong cell rather than reporting up to 400 failures.
TEST_F(ConsoleModel, ClrscrBlanksInTheCurrentAttributeAndHomesTheCursor) {
    dos::cputs("text");
    dos::gotoxy(10, 4);
    dos::textattr(0x1E);
    dos::clrscr();
    EXPECT_EQ(screen::CursorX(), 1);
    EXPECT_EQ(screen::CursorY(), 1);
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 80; ++x) {
            ASSERT_EQ(screen::At(x, y).ch, ' ');
            ASSERT_EQ(screen::At(x, y).attr, 0x1E);
        }
}

// Columns 1 to 4 keep attribute 7 and their 'x'; columns 5 to 80 are blanked in 0x20.
TEST_F(ConsoleModel, ClreolBlanksFromTheCursorOnlyAndLeavesTheCursor) {
    dos::gotoxy(1, 2);
    dos::cputs(std::string(80, 'x').c_str());
    dos::gotoxy(5, 2);
    dos::textattr(0x20);
    dos::clreol();
    EXPECT_EQ(Trimmed(2), "xxxx");
    EXPECT_EQ(screen::At(4, 2).attr, 7);
    EXPECT_EQ(screen::At(5, 2).attr, 0x20);
    EXPECT_EQ(screen::At(80, 2).attr, 0x20);
    EXPECT_EQ(screen::CursorX(), 5);
    EXPECT_EQ(screen::CursorY(), 2);
}

// Column 0 or 81 and row 0 or 6 each lie outside the 80 by 5 model, so the cursor stays at 7,3.
TEST_F(ConsoleModel, GotoxyOutsideTheScreenIsIgnored) {
    dos::gotoxy(7, 3);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {81, 1}, {1, 0}, {1, 6}}) {
        dos::gotoxy(x, y);
        EXPECT_EQ(screen::CursorX(), 7);
        EXPECT_EQ(screen::CursorY(), 3);
    }
}

TEST_F(ConsoleModel, SetcursorHidesAndShows) {
    dos::setcursor(0);
    EXPECT_FALSE(screen::CursorVisible());
    dos::setcursor(2);
    EXPECT_TRUE(screen::CursorVisible());
}

// Each cell tells where it came from: its letter is its column, its
// attribute its row.
void FillLabelledCells() {
    for (int y = 1; y <= 5; ++y) {
        dos::gotoxy(1, y);
        dos::textattr(y);
        for (int x = 1; x <= 79; ++x) dos::putch('A' + (x - 1) % 26);
    }
}

// The source block is given inclusively, from left/top to right/bottom, and the destination by its
// top-left cell.
struct MoveCase {
    const char* name;
    int left, top, right, bottom, destLeft, destTop;
    std::vector<std::string> letters;     // first 6 columns of rows 1..5
    std::vector<std::string> attributes;  // the same cells' attributes as digits
};

// Worked case "down and right with overlap": rows 1 and 2, columns 1 to 3, land at rows 2 and 3,
// columns 2 to 4, so row 2 reads AABC with attributes 2,1,1,1. That holds only if the whole source
// is read before any cell is overwritten.
TEST_F(ConsoleModel, MovetextCopiesThroughOverlapInEitherDirection) {
    const std::string same = "ABCDEF";
    const std::vector<MoveCase> cases = {
        {"whole width up one",
         1,
         2,
         80,
         5,
         1,
         1,
         {same, same, same, same, same},
         {"222222", "333333", "444444", "555555", "555555"}},
        {"whole width down one",
         1,
         1,
         80,
         4,
         1,
         2,
         {same, same, same, same, same},
         {"111111", "111111", "222222", "333333", "444444"}},
        {"down two with overlap",
         1,
         1,
         80,
         3,
         1,
         3,
         {same, same, same, same, same},
         {"111111", "222222", "111111", "222222", "333333"}},
        {"right with overlap",
         1,
         1,
         3,
         2,
         2,
         1,
         {"AABCEF", "AABCEF", same, same, same},
         {"111111", "222222", "333333", "444444", "555555"}},
        {"left with overlap",
         3,
         1,
         6,
         1,
         1,
         1,
         {"CDEFEF", same, same, same, same},
         {"111111", "222222", "333333", "444444", "555555"}},
        {"down and right with overlap",
         1,
         1,
         3,
         2,
         2,
         2,
         {same, "AABCEF", "AABCEF", same, same},
         {"111111", "211122", "322233", "444444", "555555"}},
        {"disjoint block",
         1,
         1,
         2,
         1,
         5,
         4,
         {same, same, same, "ABCDAB", same},
         {"111111", "222222", "333333", "444411", "555555"}},
        {"block reaching below the screen is ignored",
         1,
         4,
         80,
         6,
         1,
         1,
         {same, same, same, same, same},
         {"111111", "222222", "333333", "444444", "555555"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        testhost::StartForTest(5, true);
        FillLabelledCells();
        dos::movetext(c.left, c.top, c.right, c.bottom, c.destLeft, c.destTop);
        for (int y = 1; y <= 5; ++y) {
            std::string attributes;
            for (int x = 1; x <= 6; ++x)
                attributes += static_cast<char>('0' + screen::At(x, y).attr);
            EXPECT_EQ(screen::RowText(y).substr(0, 6), c.letters[y - 1]) << "row " << y;
            EXPECT_EQ(attributes, c.attributes[y - 1]) << "row " << y;
        }
    }
}

// The 'Z' written in column 80 wraps the cursor, and gotoxy then places it at 9,2. movetext must
// carry column 80 and its attribute, leave the source row in place, and not move the cursor.
TEST_F(ConsoleModel, MovetextKeepsColumn80AndTheCursor) {
    dos::gotoxy(80, 4);
    dos::textattr(0x4E);
    dos::putch('Z');
    dos::gotoxy(9, 2);
    dos::movetext(1, 4, 80, 4, 1, 1);
    EXPECT_EQ(screen::At(80, 1).ch, 'Z');
    EXPECT_EQ(screen::At(80, 1).attr, 0x4E);
    EXPECT_EQ(screen::At(80, 4).ch, 'Z');
    EXPECT_EQ(screen::CursorX(), 9);
    EXPECT_EQ(screen::CursorY(), 2);
}

}  // namespace
