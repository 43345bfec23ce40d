// The scrolling viewer: every key against the listing rendered once in full.
#include "lister/viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lister/lines.h"
#include "lister/listing.h"
#include "platform/console/program.h"
#include "platform/console/screen.h"
#include "tests/lister/lister_fixture.h"
#include "tests/support/test_host.h"
#include "tests/support/vt_screen.h"

using namespace testing_lister;

namespace {

// Key presses as a terminal sends them.
const std::string Down = "\x1b[B";
const std::string Up = "\x1b[A";
const std::string PageDown = "\x1b[6~";
const std::string PageUp = "\x1b[5~";
const std::string Home = "\x1b[H";
const std::string End = "\x1b[F";
const std::string F1 = "\x1bOP";

std::string Times(int count, const std::string& key) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += key;
    return keys;
}

std::string StatusText(int end, int lines) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Use Up/Down arrow keys to scroll, space for next screen, q to quit (%03d/%03d)",
                  end, lines);
    return text;
}

// A listing built through the real entry list, its every line rendered once
// by the paged listing on a screen tall enough to hold it all: that is what
// the viewer must show, whatever line it scrolls to.
class ViewerTest : public ::testing::Test {
  protected:
    static constexpr int Rows = 25;
    int lines = 0;
    std::vector<std::vector<screen::Cell>> expected;

    // `files` entries; with `directoryEvery` > 0 every such entry is a
    // directory; the first ones take `leadingSizes` when given.
    void Build(int files, int columns = 1, int textMode = 0, int directoryEvery = 0,
               const std::vector<std::int64_t>& leadingSizes = {}) {
        FreshLister(Rows, true);
        Columns = static_cast<std::int16_t>(columns);
        TextMode = static_cast<std::int16_t>(textMode);
        UpDown = 0;
        std::snprintf(Path, sizeof Path, "C:\\FIXTURE\\*.*");
        std::vector<dos::ffblk> found;
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "F%05d.TXT", i % 100000);
            bool directory = directoryEvery > 0 && i % directoryEvery == directoryEvery - 1;
            std::int64_t size = static_cast<size_t>(i) < leadingSizes.size()
                                    ? leadingSizes[static_cast<size_t>(i)]
                                    : 1000 + (i % 100) * 37;
            found.push_back(directory ? Found(name, 0, dos::FA_DIREC) : Found(name, size));
        }
        AddAll(found);
        lines = (files + columns - 1) / columns + 6;
        RenderEveryLine();
    }

    // The model is at most 1,000 rows tall, fewer than a long listing has:
    // the paged listing only puts the list in display order, and each line
    // is then rendered alone at the top of a small screen.
    void RenderEveryLine() {
        testhost::StartForTest(Rows, true);
        PauseMode = 0;
        ScrollMode = 0;
        ShowListing();
        expected.clear();
        const FileEntry* row = ListHead;
        for (int i = 0; i < lines; ++i) {
            int kind = i < 3            ? i + KindTitle
                       : i >= lines - 3 ? i - (lines - 3) + KindBottomRule
                                        : KindRow;
            testhost::StartForTest(3, true);
            PrintLine(kind, kind == KindRow ? row : nullptr);
            if (kind == KindRow) row = NextRow(row);
            std::vector<screen::Cell> cells;
            for (int x = 1; x <= screen::Columns; ++x) cells.push_back(screen::At(x, 1));
            expected.push_back(cells);
        }
    }

    // Opens the viewer on a fresh 25-row screen; the keys run out into the
    // end of input, which closes it and returns: NoExit.
    int View(const std::string& keys) {
        testhost::StartForTest(Rows, true);
        ScreenRows = Rows - 1;
        ScrollMode = 1;
        testhost::ScriptKeys(keys);
        return ExitStatusOf([&] { ScrollView(lines); });
    }

    // Rows 1..24 show the listing's lines from `top` (counted from 0):
    // every character, and the colour of every character that is not blank.
    void ExpectView(int top) {
        for (int y = 1; y <= ScreenRows; ++y) {
            SCOPED_TRACE("screen row " + std::to_string(y));
            ASSERT_LT(top + y - 1, lines);
            const auto& want = expected[static_cast<size_t>(top + y - 1)];
            for (int x = 1; x <= screen::Columns; ++x) {
                screen::Cell got = screen::At(x, y);
                auto cell = want[static_cast<size_t>(x - 1)];
                ASSERT_EQ(got.ch, cell.ch) << "column " << x << " row " << screen::RowText(y);
                if (cell.ch != ' ') {
                    ASSERT_EQ(got.attr, cell.attr) << "column " << x;
                }
            }
        }
    }

    std::string StatusRow() { return Trimmed(Rows); }

    // The viewer in a real run on a terminal of `Rows` rows that answers
    // the start-up question, its keys typed there.
    void StartViewerOnATerminal() {
        testhost::StartWithTerminal(Rows, true);
        testhost::ResizeTerminal(80, Rows);
        testhost::KeysFromTerminal(true);
        testhost::ScriptTerminalInput({"\x1b[25;1R"});
        ScreenRows = Rows - 1;
        ScrollMode = 1;
    }
};

struct KeyCase {
    const char* fault;
    std::string keys;
    int top;  // the view's first line afterwards, from 0
    int end;  // the count the status line shows
};

// 131 lines on 25 rows; after the keys the end of input closes the viewer and
// the screen keeps the last view and the last status line.
const std::vector<KeyCase> keyCases = {
    {"first view or status count wrong", "", 0, 24},
    {"End misses the last line", End, 107, 131},
    {"Down at the end moves past the last line", End + Down, 107, 131},
    {"Up from the end does not move one line", End + Up, 106, 130},
    {"Down does not move one line", Times(3, Down), 3, 27},
    {"Up after Down leaves row 1 stale", Down + Down + Up, 1, 25},
    {"Up at the top moves above line 1", Up, 0, 24},
    {"Page Down does not move a screenful", PageDown, 24, 48},
    {"Page Down near the end runs past the last line", Times(5, PageDown), 107, 131},
    {"Page Down at the end is not harmless", End + PageDown, 107, 131},
    {"Page Up near the top runs above line 1", Times(5, Down) + PageUp, 0, 24},
    {"Page Up does not move a screenful", End + PageUp, 83, 107},
    {"Home does not go back to line 1", End + Home, 0, 24},
    {"a function key does more than rewrite the status line", Down + F1, 1, 25},
    {"another key does something", Down + "x", 1, 25},
    {"Page Down's second code taken for Q", PageDown + Down, 25, 49},
    {"Q does not close the viewer", Down + "Q" + Down, 1, 25},
    {"q does not close the viewer", Down + "q" + Down, 1, 25},
    {"Ctrl-C does not close the viewer", Down + "\x03" + Down, 1, 25},
    {"cursor keys in application mode not read", "\x1bOB\x1bOB\x1bOA", 1, 25},
    {"Home as ESC [1~ not read", End + "\x1b[1~", 0, 24},
    {"Home as ESC O H not read", End + "\x1bOH", 0, 24},
    {"Home as ESC [7~ not read", End + "\x1b[7~", 0, 24},
    {"End as ESC [4~ not read", "\x1b[4~", 107, 131},
    {"End as ESC O F not read", "\x1bOF", 107, 131},
    {"End as ESC [8~ not read", "\x1b[8~", 107, 131},
    {"F5 as ESC [15~ does more than rewrite the status line", "\x1b[15~", 0, 24},
};

TEST_F(ViewerTest, EachKeyLeavesTheViewAndStatusLineItMustShow) {
    Build(125);
    ASSERT_EQ(lines, 131);
    for (const auto& c : keyCases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(View(c.keys), NoExit);
        ExpectView(c.top);
        EXPECT_EQ(StatusRow(), StatusText(c.end, 131));
        EXPECT_EQ(screen::At(1, Rows).attr, 10) << "status line not in light green";
        EXPECT_TRUE(screen::CursorVisible()) << "cursor left hidden";
    }
}

TEST_F(ViewerTest, SpaceOnAShortListingShowsTheLastScreenAndCloses) {
    Build(24);
    ASSERT_EQ(lines, 30);
    EXPECT_EQ(View(" " + Down), NoExit);
    ExpectView(6);  // lines 7 to 30
    EXPECT_EQ(StatusRow(), "") << "closing Space drew a status line";
    EXPECT_TRUE(screen::CursorVisible());
}

TEST_F(ViewerTest, SpaceScrollsInTheNextScreenThenClosesAtTheEnd) {
    Build(54);
    ASSERT_EQ(lines, 60);
    EXPECT_EQ(View(" "), NoExit);
    ExpectView(24);  // lines 25 to 48
    EXPECT_EQ(StatusRow(), StatusText(48, 60));

    EXPECT_EQ(View("  " + Up), NoExit);
    ExpectView(36);  // lines 37 to 60; the Up after closing is not read
    EXPECT_EQ(StatusRow(), "");
}

// Rows of four columns that end in a directory are one character short, so a
// row drawn over a longer one must not keep the longer one's last character.
TEST_F(ViewerTest, ArrowKeysLeaveNoTailOfTheRowTheyOverwrite) {
    Build(4 * 130, 4, 0, 8);
    struct {
        std::string keys;
        int top;
    } cases[] = {
        {Times(3, Down), 3}, {End + Times(3, Up), lines - 24 - 3}, {Times(4, Down) + Up, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(View(c.keys), NoExit);
        ExpectView(c.top);
    }
}

// From (1000/1000) to (999/1000) the status line gets shorter.
TEST_F(ViewerTest, ShorterCountLeavesNoStaleCharacterInTheStatusLine) {
    Build(994);
    ASSERT_EQ(lines, 1000);
    EXPECT_EQ(View(End + Up), NoExit);
    EXPECT_EQ(StatusRow(), StatusText(999, 1000));
}

// A status line reaching column 80 would scroll the whole view up a row,
// and one cut there lost the count the reader steers by.
TEST_F(ViewerTest, FiveDigitCountsDoNotScrollTheViewAway) {
    Build(9994);
    ASSERT_EQ(lines, 10000);
    EXPECT_EQ(View(End), NoExit);
    ExpectView(lines - 24);
    EXPECT_EQ(StatusRow(), ViewerStatus(10000, 10000));
}

// At End in a folder of 100,000 entries the line read "(100010/1000".
TEST(ViewerStatusLine, KeepsBothCountsWholeAndShortensTheWords) {
    struct Case {
        int end, lines;
        const char* text;
    };
    const Case cases[] = {
        {9999, 10000,
         "Use Up/Down arrow keys to scroll, space for next screen, q to quit (9999/10000)"},
        {10000, 10000, "Up/Down to scroll, space for next screen, q to quit (10000/10000)"},
        {100010, 100010, "Up/Down to scroll, space for next screen, q to quit (100010/100010)"},
        {1000006, 1000006, "Up/Down to scroll, space for next screen, q to quit (1000006/1000006)"},
        {2147483647, 2147483647,
         "Up/Down to scroll, space for next screen, q to quit (2147483647/2147483647)"},
    };
    for (const Case& c : cases) {
        std::string text = ViewerStatus(c.end, c.lines);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), 79u) << text;
    }
}

// Two files of 64 G made the totals line 81 characters long in K: it wrapped
// and pushed a row of the view off the screen (End, Up, Up lost one).
TEST_F(ViewerTest, HugeTotalsKeepEveryRowOfTheView) {
    const std::int64_t size64G = std::int64_t{64} << 30;
    Build(152, 1, 0, 0, {size64G, size64G});
    for (int line = 0; line < lines; ++line)
        EXPECT_EQ(expected[static_cast<size_t>(line)][79].ch, ' ') << "line " << line;
    EXPECT_EQ(View(End + Up + Up), NoExit);
    ExpectView(lines - 26);
    EXPECT_EQ(StatusRow(), StatusText(lines - 2, lines));
}

TEST_F(ViewerTest, PlainTextModeWritesTheStatusLineOnStandardOutput) {
    Build(125, 1, 1);
    EXPECT_EQ(View(Down), NoExit);
    ExpectView(1);
    EXPECT_EQ(StatusRow(), StatusText(25, 131));
    std::string out = testhost::TakeStdout();
    EXPECT_NE(out.find(StatusText(24, 131)), std::string::npos);
    EXPECT_NE(out.find(StatusText(25, 131)), std::string::npos);
}

// What one Down costs on a real terminal: the terminal scrolls the view
// itself, the row it leaves blank is drawn once (not first the old one
// again), the top row, which no scroll may take into a scrollback, is drawn
// once, and of the status line only the count is rewritten. A full screen
// of four columns, names in several colours, directories among them.
TEST_F(ViewerTest, DownSendsTheTerminalAtMost400Bytes) {
    Build(800, 4, 0, 7);
    auto bytesFor = [&](int downs) {
        testhost::StartWithTerminal(Rows, true);
        ScreenRows = Rows - 1;
        ScrollMode = 1;
        testhost::ScriptKeys(Times(downs, Down));
        ExitStatusOf([&] { ScrollView(lines); });
        return testhost::TakeTerminalBytes().size() + testhost::TakeStdout().size();
    };
    const int downs = 50;
    size_t opening = bytesFor(0);
    size_t perDown = (bytesFor(downs) - opening) / downs;
    EXPECT_LE(perDown, 400u);
    ExpectView(downs);
}

// xterm, urxvt, alacritty and GNU screen keep a row deleted at the top of a
// region that starts at the screen's top row in their scrollback: six Down
// and Up pairs left seven titles there. No key of the viewer sets one.
TEST_F(ViewerTest, ScrollingSetsNoRegionThatStartsAtTheTopRow) {
    Build(800, 4, 0, 7);
    for (const std::string& key : {Down, Up, PageDown, PageUp, End, Home}) {
        testhost::StartWithTerminal(Rows, true);
        ScreenRows = Rows - 1;
        ScrollMode = 1;
        testhost::ScriptKeys(Down + Down + key);
        ExitStatusOf([&] { ScrollView(lines); });
        std::string bytes = testhost::TakeTerminalBytes();
        for (size_t at = bytes.find("\x1b[1;"); at != std::string::npos;
             at = bytes.find("\x1b[1;", at + 1)) {
            size_t end = bytes.find_first_not_of("0123456789", at + 5);
            EXPECT_FALSE(end != std::string::npos && end > at + 5 && bytes[end] == 'r')
                << "a region from row 1: " << bytes.substr(at, end - at + 1);
        }
    }
}

TEST_F(ViewerTest, NoRoomForTheLineTableEndsWithStatusOneAndTheCursorShown) {
    Build(125);
    testhost::StartForTest(Rows, false);
    testhost::FailAllocationsAfter(0);
    ScreenRows = Rows - 1;
    EXPECT_EQ(ExitStatusOf([&] { ScrollView(lines); }), 1);
    EXPECT_EQ(testhost::TakeStdout(), "Not Enough Memory\n");
    EXPECT_TRUE(screen::CursorVisible());
    EXPECT_EQ(Trimmed(1), "") << "the view was drawn without a table";
}

// A screen height past 16 bits once wrapped the row count negative, and End
// then Up read far outside the line table.
TEST_F(ViewerTest, ARowCountThatWrappedNegativeNeverLeavesTheTable) {
    Build(125);
    testhost::StartForTest(Rows, true);
    ScreenRows = static_cast<std::int16_t>(39999);
    ASSERT_LT(ScreenRows, 0);
    testhost::ScriptKeys(End + Up + PageDown + PageUp + Home + " q");
    EXPECT_EQ(ExitStatusOf([&] { ScrollView(lines); }), testkit::NoExit);
}

// The program around the viewer: /o hands a long listing to it, and q
// closes it and returns to the listing's caller.
TEST_F(ViewerTest, LongListingWithScrollOptionOpensTheViewer) {
    Build(125);
    testhost::StartForTest(Rows, true);
    ScreenRows = Rows - 1;
    ScrollMode = 1;
    PauseMode = 1;
    testhost::ScriptKeys("q");
    // The list was arranged once already; one column leaves it as it is.
    EXPECT_EQ(ExitStatusOf([] { ShowListing(); }), NoExit);
    ExpectView(0);
    EXPECT_EQ(StatusRow(), StatusText(24, 131));
}

}  // namespace

namespace {

// The viewer as a whole run sees it: the screen follows the terminal's
// height at each key wait. What the view shows is checked before the run's
// end moves the cursor off the status row.
int ViewLines = 0;
std::function<void()> AfterView;

int ViewInARun(int, char**) {
    ScrollView(ViewLines);
    AfterView();
    return 0;
}

// A resize while a key is awaited: the view takes the new height with its
// bottom line kept, so the page after PgDn starts right below what was seen
// (a shrink) or the new rows are used (a grow), and the status line sits on
// the new last row.
TEST_F(ViewerTest, AfterAResizeThePageFollowsWhatWasSeenAtTheNewHeight) {
    Build(125);
    ViewLines = lines;
    struct Case {
        int rows;
        int topAfterPageDown;
    };
    for (const Case& c : {Case{20, 24}, Case{30, 29}, Case{12, 24}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        StartViewerOnATerminal();
        testhost::ResizeWhileWaiting(80, c.rows);
        testhost::ScriptKeys(PageDown);
        bool checked = false;
        AfterView = [&] {
            checked = true;
            EXPECT_EQ(screen::Rows(), c.rows);
            EXPECT_EQ(ScreenRows, c.rows - 1);
            ExpectView(c.topAfterPageDown);
            EXPECT_EQ(Trimmed(c.rows), StatusText(c.topAfterPageDown + c.rows - 1, lines));
        };
        char name[] = "kova";
        char* argv[] = {name, nullptr};
        dos::RunProgram(1, argv, ViewInARun);
        EXPECT_TRUE(checked);
    }
}

// A grow while the viewer waits for a key is laid out at once, as a pager
// does: the new rows filled and the status line on the new last row before
// any key comes, on the terminal as in the model.
TEST_F(ViewerTest, AGrowWhileWaitingIsDrawnBeforeAnyKey) {
    constexpr int Grown = 30;
    Build(125);
    ViewLines = lines;
    StartViewerOnATerminal();
    testhost::ResizeWhileWaiting(80, Grown);
    testhost::ScriptKeys("q");
    bool probed = false;
    testhost::BeforeNextKeys([&] {
        probed = true;
        EXPECT_EQ(ScreenRows, Grown - 1);
        ExpectView(0);
        EXPECT_EQ(Trimmed(Grown), StatusText(Grown - 1, lines));
        testvt::Terminal terminal(80, Grown);
        terminal.Play(testhost::TakeTerminalBytes());
        EXPECT_EQ(terminal.Row(Grown), StatusText(Grown - 1, lines));
        // Row 29 shows line 28 of the listing: the 26th file.
        EXPECT_NE(terminal.Row(Grown - 1).find("F00025"), std::string::npos)
            << terminal.Row(Grown - 1);
    });
    AfterView = [] {};
    char name[] = "kova";
    char* argv[] = {name, nullptr};
    dos::RunProgram(1, argv, ViewInARun);
    EXPECT_TRUE(probed);
}

}  // namespace
