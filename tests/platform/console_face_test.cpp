// The terminal face: the bytes the console sends, played on a small test
// terminal of each size, show the screen model cut at the terminal's width
// (never wrapped) and, on a short terminal, its bottom rows; after a resize
// the terminal is drawn again from the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "tests/support/test_host.h"
#include "tests/support/vt_screen.h"

namespace {

constexpr int ModelRows = 12;

// Console output up to now, then what standard output wrote after it.
void PlayOutput(testvt::Terminal& terminal) {
    terminal.Play(testhost::TakeTerminalBytes());
    terminal.Play(testhost::TakeStdout());
    terminal.Play(testhost::TakeTerminalBytes());
}

// What the lister and the viewer do to a screen: full 80-column rows that
// wrap in the model, rows ended by line ends, scrolling past the bottom,
// one-row block moves both ways, a cleared row end, text on standard output
// at the cursor, a glyph in column 80 and a backspace.
void DrawScene(testvt::Terminal& terminal) {
    dos::clrscr();
    for (int row = 1; row <= 16; ++row) {
        dos::textcolor(row % 15 + 1);
        std::string text = "row " + std::to_string(row) + " ";
        text += std::string(80 - text.size() - 1, static_cast<char>('a' + row % 26)) + "|";
        if (row % 3 == 0) text = text.substr(0, 50) + "\r\n";
        dos::cputs(text.c_str());
    }
    PlayOutput(terminal);
    dos::movetext(1, 2, 80, ModelRows - 1, 1, 1);
    dos::gotoxy(1, ModelRows - 1);
    dos::cputs("moved up, then a row drawn in its place");
    dos::movetext(1, 1, 80, ModelRows - 2, 1, 2);
    dos::gotoxy(1, 1);
    dos::cputs("moved down");
    dos::gotoxy(30, 4);
    dos::clreol();
    dos::gotoxy(70, 5);
    dos::clreol();
    PlayOutput(terminal);
    dos::gotoxy(1, ModelRows);
    dos::puts_stdout("standard output lands here and runs past column 80 into the next row...\n");
    PlayOutput(terminal);
    dos::gotoxy(75, 6);
    dos::cputs("wxyz\xb3");  // column 79 and 80, then the model wraps
    dos::cputs("\b\bAB");
    dos::gotoxy(62, 3);
    dos::setcursor(2);  // the cursor shown: the terminal's goes where the model's is
    PlayOutput(terminal);
}

// Row by row the terminal equals the model cut at its width; a short
// terminal shows the bottom rows; the cursor is where the model has it,
// unless its row is one of those hidden.
std::string Difference(const testvt::Terminal& terminal) {
    int shownRows = std::min(terminal.rows, ModelRows);
    int hidden = ModelRows - shownRows;
    int shownColumns = std::min(terminal.columns, screen::Columns);
    for (int row = 1; row <= terminal.rows; ++row) {
        std::string want;
        if (row <= shownRows)
            for (int x = 1; x <= shownColumns; ++x)
                want += cp437::Glyph(screen::At(x, row + hidden).ch);
        want.erase(want.find_last_not_of(' ') + 1);
        if (terminal.Row(row) != want)
            return "row " + std::to_string(row) + ":\n  shows '" + terminal.Row(row) +
                   "'\n  model '" + want + "'";
    }
    int x = std::min(screen::CursorX(), shownColumns);
    int y = screen::CursorY() - hidden;
    if (y >= 1 && (terminal.x != x || terminal.y != y))  // a hidden row has no place
        return "cursor at " + std::to_string(terminal.x) + "," + std::to_string(terminal.y) +
               ", model " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

struct Size {
    int columns, rows;
};

const Size Sizes[] = {{80, 12},  {60, 12}, {40, 12}, {79, 12}, {81, 12},
                      {132, 12}, {60, 7},  {80, 3},  {60, 20}, {100, 40}};

std::string Describe(const Size& size) {
    return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

TEST(ConsoleFace, EveryTerminalSizeShowsTheModelCutNeverWrapped) {
    for (const Size& size : Sizes) {
        SCOPED_TRACE(Describe(size));
        testhost::StartWithTerminal(ModelRows, true);
        testhost::ResizeTerminal(size.columns, size.rows);
        testvt::Terminal terminal(size.columns, size.rows);
        DrawScene(terminal);
        EXPECT_EQ(Difference(terminal), "");
        EXPECT_FALSE(terminal.autowrap);
    }
}

// A resize draws the terminal again from the model, which keeps its size;
// what follows goes on at the new size.
TEST(ConsoleFace, AfterAResizeTheTerminalIsDrawnAgainFromTheModel) {
    for (const Size& first : Sizes) {
        for (const Size& second : {Size{60, 12}, Size{80, 6}, Size{100, 30}}) {
            SCOPED_TRACE(Describe(first) + " then " + Describe(second));
            testhost::StartWithTerminal(ModelRows, true);
            testhost::ResizeTerminal(first.columns, first.rows);
            testvt::Terminal before(first.columns, first.rows);
            DrawScene(before);
            testhost::ResizeTerminal(second.columns, second.rows);
            testvt::Terminal after(second.columns, second.rows);
            PlayOutput(after);
            EXPECT_EQ(Difference(after), "");
            dos::movetext(1, 2, 80, ModelRows - 1, 1, 1);
            dos::gotoxy(1, ModelRows - 1);
            dos::cputs("after the resize");
            PlayOutput(after);
            EXPECT_EQ(Difference(after), "");
        }
    }
}

// A row moved down by one is scrolled in by the terminal, leaving the row it
// came from blank there while the model keeps it: drawn only when needed.
// A scroll of the whole screen that came next used to draw that row from
// the model already scrolled, so the terminal showed the row below in its
// place.
TEST(ConsoleFace, ARowOwedAfterABlockMoveSurvivesAScroll) {
    struct Case {
        const char* name;
        void (*scroll)();
    };
    const Case cases[] = {
        {"line end on the bottom row", [] { dos::cputs("ZZ\n"); }},
        {"glyph in column 80 of the bottom row",
         [] {
             dos::gotoxy(78, 7);
             dos::cputs("ZZZ");
         }},
        {"standard output's line end", [] { dos::puts_stdout("ZZ\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testhost::StartWithTerminal(7, true);
        testhost::ResizeTerminal(80, 7);
        testvt::Terminal terminal(80, 7);
        dos::gotoxy(1, 5);
        dos::cputs("above");
        dos::gotoxy(1, 6);
        dos::cputs("moving");
        PlayOutput(terminal);
        dos::movetext(1, 6, 80, 6, 1, 7);
        dos::gotoxy(1, 7);
        c.scroll();
        dos::setcursor(2);
        PlayOutput(terminal);
        for (int row = 1; row <= 7; ++row) {
            std::string model = screen::RowText(row);
            model.erase(model.find_last_not_of(' ') + 1);
            EXPECT_EQ(terminal.Row(row), model) << "row " << row;
        }
    }
}

}  // namespace
