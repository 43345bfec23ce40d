// A terminal whose locale is not UTF-8 gets ASCII only: every glyph class
// has its stand-in, and not one byte above 127 reaches the terminal (an
// 8-bit terminal reads 0x9B inside UTF-8 as CSI), while text into a pipe
// stays UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/console/console.h"
#include "platform/console/program.h"
#include "tests/support/test_host.h"

namespace {

TEST(ConsoleCharset, EveryGlyphClassHasItsAsciiStandIn) {
    struct Case {
        const char* name;
        std::vector<int> bytes;
        const char* ascii;
    };
    const std::vector<Case> cases = {
        {"printable ASCII is itself", {'A', 'z', '0', '~', ' '}, nullptr},
        {"blanks", {0, 255}, " "},
        {"single horizontal line", {196}, "-"},
        {"double horizontal line", {205}, "="},
        {"vertical lines", {179, 186}, "|"},
        {"corners and junctions", {191, 192, 197, 201, 206, 218, 180, 185, 202}, "+"},
        {"blocks and shades", {176, 177, 178, 219, 220, 221, 222, 223, 254}, "#"},
        {"letters beyond ASCII", {128, 130, 154, 165, 225}, "?"},
        {"pictures below 32 and 127", {1, 7, 10, 13, 27, 31, 127}, "?"},
        {"signs and Greek", {155, 156, 171, 224, 227, 241, 248, 253}, "?"},
    };
    for (const Case& c : cases) {
        for (int byte : c.bytes) {
            std::string want =
                c.ascii != nullptr ? c.ascii : std::string(1, static_cast<char>(byte));
            EXPECT_EQ(cp437::AsciiGlyph(static_cast<unsigned char>(byte)), want)
                << c.name << ", byte " << byte;
        }
    }
}

// Run as the program's body: every glyph 0 to 255 goes to the screen, then a line through the
// stdout glyph path whose corner byte sits between "x" and "2J". The literal is split so that "2"
// is not read as part of the \xbe hex escape.
int DrawEveryByte(int, char**) {
    dos::clrscr();
    for (int byte = 0; byte < 256; ++byte) dos::putglyph(byte);
    dos::puts_stdout_glyphs(
        "x\xbe"
        "2J");
    dos::puts_stdout("\n");
    return 0;
}

TEST(ConsoleCharset, NoByteAbove127ReachesATerminalOutsideUtf8) {
    // The same run is made once with standard output on the terminal and once into a pipe, in both
    // cases under a locale that is not UTF-8.
    for (bool stdoutIsTerminal : {true, false}) {
        SCOPED_TRACE(stdoutIsTerminal ? "standard output the terminal" : "into a pipe");
        testhost::StartWithTerminal(25, stdoutIsTerminal);
        testhost::ResizeTerminal(80, 25);
        testhost::SetLocaleUtf8(false);
        char name[] = "kovacfg";
        char* argv[] = {name, nullptr};
        dos::RunProgram(1, argv, DrawEveryByte, dos::ScreenUse::FullScreen);
        std::string terminal = testhost::TakeTerminalBytes();
        // The corner must arrive as "+" only when standard output is the terminal; into a pipe it
        // never reaches the terminal at all.
        EXPECT_EQ(terminal.find("x+2J") != std::string::npos, stdoutIsTerminal) << "a corner";
        for (unsigned char byte : terminal) ASSERT_LT(byte, 128);
        // Into a pipe the text keeps the corner in UTF-8 and nothing is written to the screen.
        EXPECT_EQ(testhost::TakeStdout(), stdoutIsTerminal ? "" : "x╛2J\n");
    }
}

}  // namespace
