// A whole run on a terminal, through the test host: the start-up cursor
// answer early, split or late, keys typed before it, a resize during a key
// wait and Ctrl-Z with fg, each leaving the terminal's modes as they were.
#include <gtest/gtest.h>
#include <termios.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/cursor_query.h"
#include "platform/console/keyboard.h"
#include "platform/console/program.h"
#include "platform/console/screen.h"
#include "platform/console/terminal.h"
#include "tests/support/test_host.h"
#include "tests/support/vt_screen.h"

namespace {

constexpr int End = dos::KeyEndOfInput;

bool Cooked(const struct termios& modes) {
    return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

// What the program saw: where the cursor was at its start, and its keys.
struct Seen {
    int x = 0, y = 0;
    std::vector<int> keys;
};
Seen Saw;
// The terminal's bytes from a point of the run on.
std::string Sent;

int ReadEveryKey(int, char**) {
    dos::text_info info{};
    dos::gettextinfo(&info);
    Saw = Seen{info.curx, info.cury, {}};
    for (int key = 0; key != End && Saw.keys.size() < 16;) {
        key = dos::getch();
        Saw.keys.push_back(key);
    }
    return 0;
}

int RunAsProgram(int (*body)(int, char**), dos::ScreenUse use = dos::ScreenUse::Listing) {
    char name[] = "kova";
    char* argv[] = {name, nullptr};
    return dos::RunProgram(1, argv, body, use);
}

// The cursor answers of a terminal whose cursor stands at the top left:
// where it is, then where the width probe's line character left it.
const std::string CursorAtHome = "\x1b[1;1R\x1b[1;2R";

class ConsoleRun : public ::testing::Test {
  protected:
    void SetUp() override {
        Saw = Seen{};
        Sent.clear();
    }

    // A fresh start on an 80 x 25 terminal: what the terminal sends before
    // and with its cursor answer, the keys on standard input, and whether
    // that input is the terminal (else a pipe).
    static void StartOnTerminal(const std::vector<std::string>& terminalReads = {CursorAtHome},
                                const std::string& keys = "", bool stdinIsTerminal = true) {
        testhost::StartWithTerminal(25, true);
        testhost::ResizeTerminal(80, 25);
        testhost::KeysFromTerminal(stdinIsTerminal);
        testhost::ScriptTerminalInput(terminalReads);
        testhost::ScriptKeys(keys);
    }
};

// Sets an environment variable, or unsets it for nullptr.
void SetVariable(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// An environment variable as the test found it, put back when it ends.
struct KeptVariable {
    const char* name;
    bool set;
    std::string value;
    explicit KeptVariable(const char* variable) : name(variable) {
        const char* now = std::getenv(name);
        set = now != nullptr;
        value = set ? now : "";
    }
    ~KeptVariable() { SetVariable(name, set ? value.c_str() : nullptr); }
};

TEST_F(ConsoleRun, CursorAnswerIsReadWheneverItComesAndTypedKeysAreKept) {
    struct Case {
        const char* name;
        std::vector<std::string> terminalReads;  // "" : a read that waits in vain
        bool stdinIsTerminal;
        std::string keys;
        int x, y;  // the cursor the program starts at (1, 25 when none came)
        std::vector<int> seen;
    };
    const std::vector<Case> cases = {
        {"answer at once", {"\x1b[7;3R"}, true, "q", 3, 7, {'q', End}},
        {"answer split with a pause", {"\x1b[7", "", ";3R"}, true, "q", 3, 7, {'q', End}},
        {"keys typed before it are the first keys",
         {"ab\x1b[7;3R"},
         true,
         "c",
         3,
         7,
         {'a', 'b', 'c', End}},
        {"typed arrow before it", {"\x1b[B\x1b[7;3R"}, true, "", 3, 7, {0, 80, End}},
        {"typed before it with keys from a pipe: not ours",
         {"ab\x1b[7;3R"},
         false,
         "c",
         3,
         7,
         {'c', End}},
        {"late: it comes among the keys", {""}, true, "x\x1b[7;3Ry", 1, 25, {'x', 'y', End}},
        {"late: Escape typed just before it", {""}, true, "\x1b\x1b[7;3R", 1, 25, {27, End}},
        {"never comes", {}, true, "q", 1, 25, {'q', End}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnTerminal(c.terminalReads, c.keys, c.stdinIsTerminal);
        EXPECT_EQ(RunAsProgram(ReadEveryKey), 0);
        EXPECT_EQ(Saw.x, c.x);
        EXPECT_EQ(Saw.y, c.y);
        EXPECT_EQ(Saw.keys, c.seen);
        EXPECT_FALSE(term::CursorAnswerDue());
        EXPECT_TRUE(Cooked(testhost::AnswerInputModes())) << "answer input left raw";
        if (c.stdinIsTerminal) {
            EXPECT_TRUE(Cooked(testhost::StdinModes())) << "stdin left raw";
        }
    }
}

int ReadOneKey(int, char**) {
    Saw.keys = {dos::getch()};
    return 0;
}

int ReadNoKey(int, char**) {
    dos::cputs("listed");
    return 0;
}

// Keys typed before or during a run that did not read them are the shell's:
// back in the terminal's input at the end, in the order typed.
TEST_F(ConsoleRun, KeysTypedAheadAndNotReadAreGivenBack) {
    struct Case {
        const char* name;
        int (*body)(int, char**);
        std::vector<std::string> terminalReads;
        bool stdinIsTerminal;
        std::string keys;  // standard input
        std::string givenBack;
    };
    const std::vector<Case> cases = {
        {"a run that reads no key", ReadNoKey, {"ls\r\x1b[7;3R"}, true, "", "ls\r"},
        {"a run that reads one", ReadOneKey, {"abc\x1b[7;3R"}, true, "", "bc"},
        {"and what it read beyond them", ReadOneKey, {"\x1b[7;3R"}, true, "xyz", "yz"},
        {"keys from a pipe are not typed", ReadOneKey, {"ls\r\x1b[7;3R"}, false, "xyz", "ls\r"},
        {"typed while the answer was late", ReadNoKey, {"", "ls\r\x1b[7;3R"}, true, "", "ls\r"},
        {"nothing typed", ReadNoKey, {"\x1b[7;3R"}, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnTerminal(c.terminalReads, c.keys, c.stdinIsTerminal);
        RunAsProgram(c.body);
        EXPECT_EQ(testhost::TakeGivenBackKeys(), c.givenBack);
    }
}

int DrawYellowAndGrey(int, char**) {
    dos::textattr(0x0E);
    dos::cputs("size");
    dos::textattr(0x07);
    dos::cputs("name");
    return 0;
}

// The background asked with the cursor question (OSC 11, answered first or
// not at all), else COLORFGBG: on a light one every colour is explicit on
// black; on a dark or unknown one the default-colour rules stand. Neither
// answer is ever a key or given back.
TEST_F(ConsoleRun, LightBackgroundGetsExplicitColoursOnBlack) {
    struct Case {
        const char* name;
        std::string answer;     // before the cursor answer
        const char* colorfgbg;  // nullptr: unset
        bool light;
    };
    const std::vector<Case> cases = {
        {"white, ended by ST", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\", nullptr, true},
        {"light yellow, ended by BEL", "\x1b]11;rgb:ff/ff/e0\a", nullptr, true},
        {"black", "\x1b]11;rgb:0000/0000/0000\x1b\\", nullptr, false},
        {"mid grey is dark", "\x1b]11;rgb:8080/8080/8080\a", nullptr, false},
        {"the answer wins over COLORFGBG", "\x1b]11;rgb:0/0/0\a", "0;15", false},
        {"no answer, COLORFGBG light", "", "0;15", true},
        {"no answer, COLORFGBG with default", "", "0;default;15", true},
        {"no answer, COLORFGBG dark", "", "15;0", false},
        {"no answer, COLORFGBG unreadable", "", "x", false},
        {"nothing at all", "", nullptr, false},
    };
    KeptVariable kept("COLORFGBG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariable("COLORFGBG", c.colorfgbg);
        StartOnTerminal({c.answer + "ls\x1b[7;3R"});
        RunAsProgram(DrawYellowAndGrey);
        std::string bytes = testhost::TakeTerminalBytes();
        EXPECT_NE(bytes.find("\x1b]11;?"), std::string::npos) << "asked";
        EXPECT_NE(bytes.find(c.light ? "\x1b[0;93;40msize" : "\x1b[0;93msize"), std::string::npos)
            << bytes;
        EXPECT_NE(bytes.find(c.light ? "\x1b[0;37;40mname" : "\x1b[0mname"), std::string::npos)
            << bytes;
        EXPECT_EQ(testhost::TakeGivenBackKeys(), "ls");
    }
}

// GNU screen answers the cursor questions itself and passes the colour
// questions on: their answers come after the cursor's, in a later read. They
// are read all the same, none left for the shell, and the background is
// found every time. A terminal that answers in order costs no wait.
TEST_F(ConsoleRun, ColourAnswersAfterTheCursorAnswersAreReadAndSwallowed) {
    struct Case {
        const char* name;
        const char* sty;  // nullptr: unset
        const char* type;
        const char* tmux;
        std::vector<std::string> reads;
        bool light;
    };
    const std::string cursor = "\x1b[7;3R\x1b[7;4R";
    const std::string white = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\";
    const std::string darkCursor = "\x1b]12;rgb:0000/0000/0000\x1b\\";
    const std::vector<Case> cases = {
        {"GNU screen",
         "4711.pts-0.host",
         "screen.xterm-256color",
         nullptr,
         {"ls" + cursor, darkCursor + white},
         true},
        {"TERM screen without STY",
         nullptr,
         "screen",
         nullptr,
         {"ls" + cursor, darkCursor + white},
         true},
        {"later than the wait: swallowed at the end",
         "1.s",
         "screen",
         nullptr,
         {"ls" + cursor, "", darkCursor + white},
         false},
        {"the answer split",
         "1.s",
         "screen",
         nullptr,
         {"ls" + cursor + darkCursor + "\x1b]11;rgb:ff", "ff/ffff/ffff\a"},
         true},
        {"the outer terminal never answers", "1.s", "screen", nullptr, {"ls" + cursor}, false},
        {"tmux, which answers itself, in order",
         nullptr,
         "screen",
         "/tmp/tmux",
         {"ls" + darkCursor + white + cursor},
         true},
    };
    KeptVariable keptSty("STY"), keptTmux("TMUX"), keptColours("COLORFGBG");
    SetVariable("COLORFGBG", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariable("STY", c.sty);
        SetVariable("TMUX", c.tmux);
        StartOnTerminal(c.reads);
        testhost::SetTerminalType(c.type);
        RunAsProgram(DrawYellowAndGrey);
        std::string bytes = testhost::TakeTerminalBytes();
        EXPECT_NE(bytes.find(c.light ? "\x1b[0;37;40mname" : "\x1b[0mname"), std::string::npos)
            << bytes;
        EXPECT_EQ(testhost::TerminalInputLeft(), "") << "left for the shell";
        EXPECT_EQ(testhost::TakeGivenBackKeys(), "ls");
    }
}

// Later still, the colour answer comes among the keys of a program that
// reads its terminal: taken out, the keys around it kept, a lone Escape
// still a key.
TEST_F(ConsoleRun, LateColourAnswerAmongTheKeysIsNoKey) {
    struct Case {
        const char* name;
        std::string keys;
        std::vector<int> seen;
    };
    const std::vector<Case> cases = {
        {"between keys", "a\x1b]11;rgb:ffff/ffff/ffff\x1b\\b", {'a', 'b', End}},
        {"both answers", "\x1b]12;rgb:0/0/0\a\x1b]11;rgb:0/0/0\aq", {'q', End}},
        {"Escape alone", "\x1b", {27, End}},
    };
    KeptVariable keptSty("STY");
    SetVariable("STY", "1.s");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t perRead : {0, 1}) {
            StartOnTerminal({"\x1b[7;3R\x1b[7;4R"}, c.keys);
            testhost::KeyBytesPerRead(perRead);
            EXPECT_EQ(RunAsProgram(ReadEveryKey), 0);
            EXPECT_EQ(Saw.keys, c.seen) << perRead;
            EXPECT_FALSE(term::CursorAnswerDue());
        }
    }
}

int DrawLines(int, char**) {
    dos::cputs("\xDA\xC4\xC4\xBF");  // a frame's top: corner, two lines, corner
    return 0;
}

// A terminal that draws the line characters two cells wide (East Asian
// ambiguous width) moves its cursor two columns for the probe's one: the
// frame is drawn in the ASCII stand-ins, so it stays aligned. Where the
// locale is not UTF-8 the stand-ins are drawn anyway, and no probe is sent.
TEST_F(ConsoleRun, LineCharactersDrawnWideGetTheAsciiStandIns) {
    struct Case {
        const char* name;
        std::string answers;
        bool utf8;
        bool probed;
        std::string drawn;
    };
    const std::vector<Case> cases = {
        {"one cell wide", "\x1b[7;3R\x1b[7;4R", true, true, "┌──┐"},
        {"two cells wide", "\x1b[7;3R\x1b[7;5R", true, true, "+--+"},
        {"the width answer late: as drawn narrow", "\x1b[7;3R", true, true, "┌──┐"},
        {"no UTF-8", "\x1b[7;3R", false, false, "+--+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnTerminal({c.answers});
        testhost::SetLocaleUtf8(c.utf8);
        RunAsProgram(DrawLines);
        std::string bytes = testhost::TakeTerminalBytes();
        EXPECT_EQ(bytes.find("\x1b"
                             "7─\x1b[6n\x1b"
                             "8\x1b[2X") != std::string::npos,
                  c.probed)
            << bytes;
        EXPECT_NE(bytes.find(c.drawn), std::string::npos) << bytes;
        EXPECT_EQ(testhost::TerminalInputLeft(), "");
    }
}

int ClearTwice(int, char**) {
    dos::clrscr();
    dos::cputs("first");
    dos::clrscr();
    dos::cputs("second");
    dos::gotoxy(1, 3);  // so that the end owes no line end
    return 0;
}

// The rows the terminal showed before the run go up into its scrollback at
// the first clear (25 line ends at its bottom row, in its own colours), as
// `clear` does; a later clear erases in place.
TEST_F(ConsoleRun, FirstClearScrollsTheEarlierOutputIntoTheScrollback) {
    StartOnTerminal();
    RunAsProgram(ClearTwice);
    std::string bytes = testhost::TakeTerminalBytes();
    std::string lineEnds;
    for (int row = 0; row < 25; ++row) lineEnds += "\r\n";
    const std::string scroll = "\x1b[0m\x1b[r\x1b[25;1H" + lineEnds;
    size_t scrolled = bytes.find(scroll);
    ASSERT_NE(scrolled, std::string::npos) << bytes;
    EXPECT_LT(scrolled, bytes.find("first"));
    EXPECT_EQ(bytes.find("\r\n", scrolled + scroll.size()), std::string::npos)
        << "a later clear scrolled too";
}

// A listing on a terminal wider and taller than its screen, scrolling.
int DrawScrollingListing(int, char**) {
    testhost::ResizeTerminal(100, 30);
    dos::FlushConsole();
    dos::textattr(0x07);
    dos::clrscr();
    for (int row = 1; row <= 27; ++row) dos::cprintf("NAME%d     <DIR>\r\n", row);
    dos::gotoxy(10, 4);
    dos::clreol();
    dos::gotoxy(1, 25);
    return 0;
}

// A screen that uses its top rows only, as the tool's 25 on a taller
// terminal: a blank row among them is the screen's, those below are not.
int DrawTopRows(int, char**) {
    dos::textattr(0x07);
    dos::clrscr();
    dos::cputs("title");
    dos::gotoxy(1, 3);
    dos::cputs("menu");
    dos::gotoxy(1, 5);
    dos::clreol();
    return 0;
}

// On a light background only the cells of the screen are black: not the
// columns right of 80 on a wider terminal, nor the rows below the screen,
// nor the row the shell's prompt comes back on. A dark cursor is made
// light for the run and given its colour back at the end.
TEST_F(ConsoleRun, LightBackgroundPaintsOnlyTheScreensCells) {
    struct Case {
        const char* name;
        int (*body)(int, char**);
        int blackRows;  // rows 1.. black to column 80, the rest the terminal's
    };
    const std::vector<Case> cases = {
        {"a listing that scrolls, the prompt's row after it", DrawScrollingListing, 24},
        {"a screen of five rows", DrawTopRows, 5},
    };
    KeptVariable kept("COLORFGBG");
    SetVariable("COLORFGBG", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnTerminal({"\x1b]12;rgb:0/0/0\a\x1b]11;rgb:ffff/ffff/ffff\a" + CursorAtHome});
        RunAsProgram(c.body);
        std::string bytes = testhost::TakeTerminalBytes();
        testvt::Terminal terminal(100, 30);
        terminal.Play(bytes);
        for (int row = 1; row <= 30; ++row) {
            std::string shown;
            for (int x = 1; x <= 100; ++x) {
                int background = terminal.Background(x, row);
                shown += background == 0 ? 'k' : (background < 0 ? '.' : '?');
            }
            std::string black = row <= c.blackRows ? std::string(80, 'k') : std::string(80, '.');
            EXPECT_EQ(shown, black + std::string(20, '.')) << "row " << row;
        }
        size_t lightened = bytes.find("\x1b]12;rgb:c0c0/c0c0/c0c0\x1b\\");
        EXPECT_NE(lightened, std::string::npos) << "the cursor made light";
        EXPECT_NE(bytes.find("\x1b]12;rgb:0/0/0\x1b\\", lightened), std::string::npos)
            << "and given back";
    }
}

int DrawYellowGreyAndWhite(int, char**) {
    dos::textattr(0x0E);
    dos::cputs("size");
    dos::textattr(0x07);
    dos::cputs("name");
    dos::textattr(0x1F);
    dos::cputs("title");
    return 0;
}

// Whether the terminal was sent any colour: SGR 30-37, 38, 40-47, 48, 90-97
// or 100-107 in any of its escape sequences.
bool SentColour(const std::string& bytes) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        std::string params = bytes.substr(at + 2, end - at - 2) + ";";
        for (std::size_t from = 0, semi; (semi = params.find(';', from)) != std::string::npos;
             from = semi + 1) {
            int n = std::atoi(params.substr(from, semi - from).c_str());
            if ((n >= 30 && n <= 38) || (n >= 40 && n <= 48) || (n >= 90 && n <= 97) ||
                (n >= 100 && n <= 107))
                return true;
        }
    }
    return false;
}

// NO_COLOR set and not empty: a listing sends no colour, even on a light
// background, and keeps its text and white's bold; the tool, whose screen is
// about colours, keeps them.
TEST_F(ConsoleRun, NoColorLeavesEveryListingCellInDefaultColours) {
    struct Case {
        const char* name;
        const char* noColor;  // nullptr: unset
        std::string answer;   // the background's, before the cursor's
        dos::ScreenUse use;
        bool coloured;
    };
    const std::string white = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\";
    const std::vector<Case> cases = {
        {"listing", "1", "", dos::ScreenUse::Listing, false},
        {"listing on a light background", "1", white, dos::ScreenUse::Listing, false},
        {"empty counts as unset", "", "", dos::ScreenUse::Listing, true},
        {"unset", nullptr, "", dos::ScreenUse::Listing, true},
        {"the tool keeps its colours", "1", "", dos::ScreenUse::FullScreen, true},
    };
    KeptVariable kept("NO_COLOR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariable("NO_COLOR", c.noColor);
        StartOnTerminal({c.answer + "\x1b[7;3R"});
        RunAsProgram(DrawYellowGreyAndWhite, c.use);
        std::string bytes = testhost::TakeTerminalBytes();
        EXPECT_EQ(SentColour(bytes), c.coloured) << bytes;
        EXPECT_NE(bytes.find("size"), std::string::npos) << bytes;
        if (!c.coloured) {
            EXPECT_NE(bytes.find("\x1b[0msize"), std::string::npos) << bytes;
            EXPECT_NE(bytes.find("\x1b[0mname"), std::string::npos) << bytes;
            EXPECT_NE(bytes.find("\x1b[0;1mtitle"), std::string::npos) << bytes;
        }
    }
}

// Rows numbered from the top, the cursor left on the last one.
void DrawNumberedRows() {
    dos::clrscr();
    for (int row = 1; row <= screen::Rows(); ++row) {
        dos::gotoxy(1, row);
        dos::cprintf("row %d", row);
    }
}

int ResizedWhileWaiting(int, char**) {
    DrawNumberedRows();
    testhost::ResizeWhileWaiting(40, 10);
    Saw.keys = {dos::getch()};
    Sent = testhost::TakeTerminalBytes();
    return 0;
}

// The resize breaks the wait; the terminal is drawn again at its new size
// before the key is read, and the key still arrives.
TEST_F(ConsoleRun, ResizeDuringAKeyWaitDrawsTheTerminalAgainFirst) {
    StartOnTerminal({CursorAtHome}, "k");
    RunAsProgram(ResizedWhileWaiting);
    EXPECT_EQ(Saw.keys, std::vector<int>{'k'});
    const std::string& bytes = Sent;
    // The redraw after the resize (autowrap off, whole-screen region) draws
    // the whole picture on a 40 x 10 terminal: the model's bottom rows.
    size_t redraw = bytes.rfind("\x1b[?7l\x1b[r");
    ASSERT_NE(redraw, std::string::npos);
    testvt::Terminal terminal(40, 10);
    terminal.Play(bytes.substr(redraw));
    EXPECT_EQ(terminal.Row(1), "row 16");
    EXPECT_EQ(terminal.Row(10), "row 25");
}

int SuspendedAndResumed(int, char**) {
    DrawNumberedRows();
    dos::getch();  // keys are read raw; between keys the modes stay quiet
    EXPECT_FALSE(Cooked(testhost::StdinModes()));
    testhost::TakeTerminalBytes();
    testhost::Suspend();
    EXPECT_TRUE(Cooked(testhost::StdinModes())) << "the shell gets its modes at a stop";
    EXPECT_NE(testhost::TakeTerminalBytes().find("\x1b[?25h"), std::string::npos)
        << "the cursor is shown while stopped";
    testhost::Resume();
    Saw.keys = {dos::getch()};
    Sent = testhost::TakeTerminalBytes();
    return 0;
}

TEST_F(ConsoleRun, SuspendGivesTheShellItsModesAndResumeTakesThemBackAndRedraws) {
    StartOnTerminal({CursorAtHome}, "ab");
    RunAsProgram(SuspendedAndResumed);
    EXPECT_EQ(Saw.keys, std::vector<int>{'b'});
    EXPECT_TRUE(Cooked(testhost::StdinModes())) << "restored at the end";
    testvt::Terminal terminal(80, 25);
    const std::string& bytes = Sent;
    size_t redraw = bytes.rfind("\x1b[?7l\x1b[r");
    ASSERT_NE(redraw, std::string::npos) << "drawn again after fg";
    terminal.Play(bytes.substr(redraw));
    EXPECT_EQ(terminal.Row(1), "row 1");
    EXPECT_EQ(terminal.Row(25), "row 25");
}

// The cursor made light for a light background was given back only at a
// normal end: after Ctrl-Z or a terminating signal the shell's cursor
// stayed light grey.
int StoppedThenEndedBySignal(int, char**) {
    DrawNumberedRows();
    dos::getch();
    testhost::TakeTerminalBytes();
    testhost::Suspend();
    Sent = testhost::TakeTerminalBytes();
    testhost::Resume();
    dos::getch();
    testhost::TakeTerminalBytes();
    testhost::EndBySignal();
    Sent += "|" + testhost::TakeTerminalBytes();
    return 0;
}

TEST_F(ConsoleRun, StopAndSignalGiveTheCursorColourBack) {
    KeptVariable kept("COLORFGBG");
    SetVariable("COLORFGBG", nullptr);
    StartOnTerminal({"\x1b]12;rgb:0/0/0\a\x1b]11;rgb:ffff/ffff/ffff\a" + CursorAtHome}, "ab");
    RunAsProgram(StoppedThenEndedBySignal);
    const std::string givenBack = "\x1b]12;rgb:0/0/0\x1b\\";
    size_t signalled = Sent.find('|');
    ASSERT_NE(signalled, std::string::npos);
    EXPECT_NE(Sent.substr(0, signalled).find(givenBack), std::string::npos) << "at the stop";
    EXPECT_NE(Sent.find(givenBack, signalled), std::string::npos) << "at the signal";
}

int EndedBySignalWhileOutputStopped(int, char**) {
    DrawNumberedRows();
    dos::FlushConsole();
    testhost::StopOutput(true);  // Ctrl-S
    dos::cputs("more rows on their way");
    testhost::EndBySignal();
    EXPECT_FALSE(testhost::WaitedOnStoppedOutput()) << "the handler waited for Ctrl-Q";
    EXPECT_TRUE(Cooked(testhost::StdinModes())) << "the modes come back all the same";
    // The signal ends the program here; what follows must not wait either.
    testhost::StopOutput(false);
    return 0;
}

// A terminating signal's handler used to write the reset sequence and wait,
// like any write, for the terminal's output to flow again: Ctrl-S, then
// kill, and the program lived on until Ctrl-Q.
TEST_F(ConsoleRun, TerminatingSignalEndsWithoutWaitingOnStoppedOutput) {
    StartOnTerminal();
    RunAsProgram(EndedBySignalWhileOutputStopped);
}

// Rows enough to pass the size at which queued output is written mid-drawing.
void DrawManyRows() {
    for (int row = 0; row < 300; ++row) dos::cprintf("\r\nbehind the shell %d", row);
}

bool StopAndBg = true;  // else a stop the program never saw (SIGSTOP), then bg

int SentToTheBackground(int, char**) {
    DrawNumberedRows();
    dos::getch();
    if (StopAndBg) testhost::Suspend();
    testhost::TakeTerminalBytes();
    testhost::PutInBackground(true);
    testhost::Resume();
    DrawManyRows();
    dos::FlushConsole();
    EXPECT_EQ(testhost::TakeTerminalBytes(), "") << "drawn over the shell";
    return 0;
}

// Put in the background while it draws, a program used to go on drawing
// over the shell, and its restore at the end set modes, which stops a
// background job (SIGTTOU): it never finished. Then it drew nothing and
// ended behind, its listing never shown. Now nothing is drawn behind, and
// at its end it stops itself until fg, draws its last screen from the
// model there and gives the terminal back; no mode is set from behind.
TEST_F(ConsoleRun, InTheBackgroundNothingIsDrawnAndTheEndWaitsForFg) {
    for (bool stopAndBg : {true, false}) {
        SCOPED_TRACE(stopAndBg ? "Ctrl-Z, then bg" : "a stop it never saw, then bg");
        StopAndBg = stopAndBg;
        StartOnTerminal({CursorAtHome}, "a");
        EXPECT_EQ(RunAsProgram(SentToTheBackground), 0);
        EXPECT_FALSE(testhost::StoppedByTtou());
        EXPECT_EQ(testhost::StopsUntilFg(), 1);
        EXPECT_TRUE(Cooked(testhost::StdinModes()));
        std::string sent = testhost::TakeTerminalBytes();
        size_t redraw = sent.rfind("\x1b[?7l\x1b[r");
        ASSERT_NE(redraw, std::string::npos) << "not drawn at fg";
        testvt::Terminal terminal(80, 25);
        terminal.Play(sent.substr(redraw));
        EXPECT_EQ(terminal.Row(24), "behind the shell 299");
        EXPECT_NE(sent.find("\x1b[?25h", redraw), std::string::npos) << "the terminal given back";
    }
}

int BroughtBackWithFg(int, char**) {
    DrawNumberedRows();
    dos::getch();
    testhost::Suspend();
    testhost::PutInBackground(true);
    testhost::Resume();
    DrawManyRows();
    dos::FlushConsole();
    testhost::TakeTerminalBytes();
    testhost::PutInBackground(false);
    testhost::Resume();
    Saw.keys = {dos::getch()};
    Sent = testhost::TakeTerminalBytes();
    return 0;
}

// What was drawn behind the shell shows at fg, drawn whole from the model.
TEST_F(ConsoleRun, AtFgWhatWasDrawnInTheBackgroundShows) {
    StartOnTerminal({CursorAtHome}, "ab");
    RunAsProgram(BroughtBackWithFg);
    EXPECT_EQ(Saw.keys, std::vector<int>{'b'});
    size_t redraw = Sent.rfind("\x1b[?7l\x1b[r");
    ASSERT_NE(redraw, std::string::npos) << "drawn again after fg";
    testvt::Terminal terminal(80, 25);
    terminal.Play(Sent.substr(redraw));
    EXPECT_EQ(terminal.Row(25), "behind the shell 299");
}

}  // namespace
