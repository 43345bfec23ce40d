// Standard output: its bytes as they reach file descriptor 1, and where its
// text lands on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "tests/support/test_host.h"

namespace {

// Each case restarts the host with stdout off the screen, so the capture holds only that case's
// bytes. Bell, CR, LF, backspace and tab pass as they are; every other byte, ESC included, leaves
// as its glyph.
TEST(ConsoleStdout, BytesAreUtf8GlyphsAndOnlyTheFiveControlsAct) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain text", "plain text"},  {"caf\x82", "café"},        {"\xc4\xc2\xb3", "─┬│"},
        {"\x1b[31m", "←[31m"},  // an ESC from data must never reach the terminal
        {"\x01\x07\x0e\x7f", "☺\a♫⌂"}, {"a\r\n\b\t", "a\r\n\b\t"}, {"\xff", "\u00a0"},
    };
    for (const Case& c : cases) {
        testhost::StartForTest(25, false);
        dos::puts_stdout(c.in.c_str());
        EXPECT_EQ(testhost::TakeStdout(), c.out) << c.in;
    }
}

TEST(ConsoleStdout, TakeStdoutEmptiesTheCaptureAndPrintfFormats) {
    testhost::StartForTest(25, false);
    // The result counts the bytes written: "3 files\n" is 8.
    EXPECT_EQ(dos::printf("%d files\n", 3), 8);
    EXPECT_EQ(testhost::TakeStdout(), "3 files\n");
    EXPECT_EQ(testhost::TakeStdout(), "");
}

// Texts past the short formatting buffer take another way; neither side may
// cut them.
TEST(ConsoleStdout, LongFormattedTextsArriveWhole) {
    const std::string longText(300, 'x');
    testhost::StartForTest(25, false);
    // 302 is the 300 characters plus the two angle brackets.
    EXPECT_EQ(dos::printf("<%s>", longText.c_str()), 302);
    EXPECT_EQ(testhost::TakeStdout(), "<" + longText + ">");
    EXPECT_EQ(dos::cprintf("%s|", longText.c_str()), 301);
    // The 301 characters start at the top-left of the 80-column screen: three rows take 240, row 4
    // gets the last 60 and the bar in column 61, leaving the cursor at column 62.
    EXPECT_EQ(screen::RowText(4), std::string(60, 'x') + "|" + std::string(19, ' '));
    EXPECT_EQ(screen::CursorY(), 4);
    EXPECT_EQ(screen::CursorX(), 62);
}

// Console output keeps textattr 0x1E while stdout text takes attribute 7: "ab" and "g" are 0x1E,
// "cd" and "ef" are 7, and the newline moves both kinds of output to column 1 of row 2.
TEST(ConsoleStdout, LandsAtTheConsoleCursorInAttribute7WhenItIsTheScreen) {
    testhost::StartForTest(25, true);
    dos::textattr(0x1E);
    dos::cputs("ab");
    dos::printf("cd\nef");
    dos::cputs("g");
    EXPECT_EQ(screen::RowText(1).substr(0, 5), "abcd ");
    EXPECT_EQ(screen::RowText(2).substr(0, 4), "efg ");
    EXPECT_EQ(screen::At(2, 1).attr, 0x1E);
    EXPECT_EQ(screen::At(3, 1).attr, 7);
    EXPECT_EQ(screen::At(1, 2).attr, 7);
    EXPECT_EQ(screen::At(3, 2).attr, 0x1E);
    EXPECT_EQ(screen::CursorX(), 4);
    EXPECT_EQ(screen::CursorY(), 2);
}

// On a 3-row screen the newline on row 3 scrolls "x" up to row 2. Then 80 of the 81 characters
// fill row 3, and the 81st wraps, scrolling that row up to row 2 and leaving the cursor at column
// 2.
TEST(ConsoleStdout, NewlineOnTheLastRowScrollsAndLongLinesWrap) {
    testhost::StartForTest(3, true);
    dos::gotoxy(5, 3);
    dos::printf("x\n");
    EXPECT_EQ(screen::RowText(2).substr(0, 6), "    x ");
    EXPECT_EQ(screen::RowText(3), std::string(80, ' '));
    EXPECT_EQ(screen::CursorX(), 1);
    EXPECT_EQ(screen::CursorY(), 3);
    dos::printf("%s", std::string(81, 'w').c_str());
    EXPECT_EQ(screen::RowText(2), std::string(80, 'w'));
    EXPECT_EQ(screen::RowText(3).substr(0, 2), "w ");
    EXPECT_EQ(screen::CursorX(), 2);
}

// With stdout off the screen, the text reaches only the capture, and the console cursor stays
// where gotoxy put it.
TEST(ConsoleStdout, NothingLandsWhenStandardOutputIsNotTheScreen) {
    testhost::StartForTest(25, false);
    dos::gotoxy(3, 4);
    dos::printf("hidden\n");
    EXPECT_EQ(screen::RowText(4), std::string(80, ' '));
    EXPECT_EQ(screen::CursorX(), 3);
    EXPECT_EQ(screen::CursorY(), 4);
    EXPECT_EQ(testhost::TakeStdout(), "hidden\n");
}

}  // namespace

namespace {

// Standard output that is the console's terminal goes out with the
// console's own output, gathered, not in a write per call.
TEST(ConsoleStdout, OnTheConsolesTerminalItJoinsTheConsolesOutput) {
    testhost::StartWithTerminal(25, true);
    for (int i = 0; i < 400; ++i) dos::printf("F%03d     TXT        10  07-04-94  1:05p\n", i);
    dos::cputs("end");
    std::string bytes = testhost::TakeTerminalBytes();
    // At most one terminal write for each 8192 bytes gathered, plus one.
    EXPECT_LE(testhost::TerminalWrites(), static_cast<long>(bytes.size() / 8192 + 1));
    EXPECT_NE(bytes.find("F000     TXT"), std::string::npos);
    EXPECT_LT(bytes.find("F399     TXT"), bytes.find("end")) << "order kept";
    EXPECT_EQ(testhost::TakeStdout(), "") << "nothing went to descriptor 1 as well";
    // The 400 lines scroll the screen, so "end" lands on the bottom row.
    EXPECT_EQ(screen::RowText(25).substr(0, 3), "end");
}

}  // namespace
