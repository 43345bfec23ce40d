// Which terminal a run draws on, if any: none for a listing whose standard
// output is not the controlling terminal or whose TERM cannot place the
// cursor (not one byte, no mode change), the terminal standard input and
// output share for the tool when there is no controlling one; and host
// messages held until the terminal is restored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/program.h"
#include "tests/support/test_host.h"
#include "tests/support/vt_screen.h"

namespace {

bool BodyRan = false;
bool SawScreen = false;

int DrawAndList(int, char**) {
    BodyRan = true;
    SawScreen = dos::StdoutIsScreen();
    dos::clrscr();
    dos::cputs("drawn");
    dos::puts_stdout("listed\n");
    dos::getch();
    return 0;
}

int RunAs(dos::ScreenUse use) {
    char name[] = "kova";
    char* argv[] = {name, nullptr};
    BodyRan = false;
    SawScreen = false;
    return dos::RunProgram(1, argv, DrawAndList, use);
}

TEST(ConsoleTerminalChoice, ListingLeavesTheTerminalAloneWithoutAScreenForIt) {
    struct Case {
        const char* name;
        bool stdoutIsTerminal;
        const char* term;  // nullptr: unset
    };
    const std::vector<Case> cases = {
        {"standard output a pipe", false, "xterm"},
        {"TERM unset", true, nullptr},
        {"TERM empty", true, ""},
        {"TERM dumb", true, "dumb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testhost::StartWithTerminal(25, c.stdoutIsTerminal);
        testhost::KeysFromTerminal(true);
        testhost::SetTerminalType(c.term);
        testhost::ScriptTerminalInput({"\x1b[5;1R"});
        EXPECT_EQ(RunAs(dos::ScreenUse::Listing), 0);
        EXPECT_FALSE(SawScreen) << "the listing goes straight through";
        EXPECT_EQ(testhost::TakeTerminalBytes(), "");
        EXPECT_EQ(testhost::TerminalWrites(), 0);
        EXPECT_EQ(testhost::ModeChanges(), 0);
        EXPECT_EQ(testhost::TakeStdout(), "listed\n");
    }
}

TEST(ConsoleTerminalChoice, ToolRefusesATerminalThatCannotPlaceTheCursorUnlessKeysAreScripted) {
    for (bool keysFromTerminal : {true, false}) {
        SCOPED_TRACE(keysFromTerminal ? "keys typed" : "keys from a pipe");
        testhost::StartWithTerminal(25, true);
        testhost::KeysFromTerminal(keysFromTerminal);
        testhost::SetTerminalType("dumb");
        EXPECT_EQ(RunAs(dos::ScreenUse::FullScreen), keysFromTerminal ? 1 : 0);
        EXPECT_EQ(BodyRan, !keysFromTerminal);
        EXPECT_EQ(
            testhost::TakeStderr(),
            keysFromTerminal
                ? "kova: cannot work on a terminal of type \"dumb\": it cannot place the cursor\n"
                : "");
        EXPECT_EQ(testhost::TakeTerminalBytes(), "");
    }
}

// No controlling terminal (su, setsid): the tool draws on the terminal its
// standard input and output share; a listing writes plain text there.
TEST(ConsoleTerminalChoice, WithoutControllingTerminalTheToolDrawsOnItsStandardStreams) {
    for (dos::ScreenUse use : {dos::ScreenUse::FullScreen, dos::ScreenUse::Listing}) {
        bool tool = use == dos::ScreenUse::FullScreen;
        SCOPED_TRACE(tool ? "tool" : "listing");
        testhost::StartForTest(25, true);
        testhost::KeysFromTerminal(true);
        EXPECT_EQ(RunAs(use), 0);
        std::string out = testhost::TakeStdout();
        EXPECT_EQ(out.find("drawn") != std::string::npos, tool) << out;
        EXPECT_EQ(out.find("\x1b[") != std::string::npos, tool) << out;
        EXPECT_EQ(testhost::ModeChanges() > 0, tool);
    }
}

int DrawAMessageAndDrawOn(int, char**) {
    dos::clrscr();
    dos::cputs("before");
    dos::HostMessage("the reason");
    EXPECT_EQ(testhost::TakeStderr(), "") << "written into the picture";
    dos::gotoxy(1, 1);
    dos::cputs("after, over the row the message would have taken");
    return 1;
}

TEST(ConsoleTerminalChoice, MessageWaitsForTheRestoreAndStandsOnItsOwnLine) {
    testhost::StartWithTerminal(25, true);
    testhost::ResizeTerminal(80, 25);
    char name[] = "kovacfg";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(dos::RunProgram(1, argv, DrawAMessageAndDrawOn, dos::ScreenUse::FullScreen), 1);
    std::string terminal = testhost::TakeTerminalBytes();
    EXPECT_EQ(terminal.substr(terminal.size() - 2), "\r\n") << "the restore ends the row";
    EXPECT_EQ(testhost::TakeStderr(), "kovacfg: the reason\n");
}

struct EndPlace {
    int x, y;       // where the program leaves its cursor
    int textRow;    // a row that shows something
    int promptRow;  // where the shell's prompt and the messages start
    int shownRow;   // where the text shows then, not wiped
};
const EndPlace* Ending = nullptr;

int DrawAndLeaveTheCursor(int, char**) {
    dos::clrscr();
    dos::gotoxy(8, Ending->textRow);
    dos::cputs("a notice");
    dos::gotoxy(Ending->x, Ending->y);
    dos::HostMessage("nothing saved");
    return 1;
}

// The messages and the prompt after a run start on an empty row: never on a
// row that still shows something, wherever the program left its cursor.
TEST(ConsoleTerminalChoice, MessagesAfterTheRestoreStartBelowWhatIsShown) {
    const std::vector<EndPlace> cases = {
        {23, 23, 25, 25, 24},  // the bottom row scrolls up to make room
        {1, 5, 10, 11, 10},    // above the text: below it
        {1, 12, 10, 12, 10},   // below it already: stays
        {5, 12, 10, 13, 10},   // a row begun: the row below
        {1, 25, 25, 25, 24},   // on the text's row, the bottom one
    };
    char name[] = "kovacfg";
    char* argv[] = {name, nullptr};
    for (const EndPlace& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " text on " << c.textRow);
        Ending = &c;
        testhost::StartWithTerminal(25, true);
        testhost::ResizeTerminal(80, 25);
        testvt::Terminal terminal(80, 25);
        EXPECT_EQ(dos::RunProgram(1, argv, DrawAndLeaveTheCursor, dos::ScreenUse::FullScreen), 1);
        terminal.Play(testhost::TakeTerminalBytes());
        EXPECT_EQ(terminal.y, c.promptRow);
        EXPECT_EQ(terminal.x, 1);
        EXPECT_EQ(terminal.Row(c.shownRow), "       a notice");
        for (int y = terminal.y; y <= terminal.rows; ++y) EXPECT_EQ(terminal.Row(y), "") << y;
        EXPECT_EQ(testhost::TakeStderr(), "kovacfg: nothing saved\n");
    }
}

}  // namespace
