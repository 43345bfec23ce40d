// Fuzzes the terminal face: random console calls on a model of random rows,
// shown on a test terminal (tests/support/vt_screen) of random size that may
// change size on the way. After every flush the terminal must show the
// model as a terminal of its size does: rows cut at its width, the bottom
// rows when it is shorter, each cell in the model's colours (a blank one in
// its background); after a key wait's settle its cursor too. A row
// the face still owes after a block move may differ until then.
//
// Input: three bytes of sizes and a flag, then calls, each an opcode byte
// and its arguments; missing bytes read as 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/cp437.h"
#include "platform/console/console.h"
#include "platform/console/console_internal.h"
#include "platform/console/console_state.h"
#include "platform/console/screen.h"
#include "platform/console/terminal.h"
#include "tests/fuzz/require.h"
#include "tests/support/test_host.h"
#include "tests/support/vt_screen.h"

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool Done() const { return at >= size; }
    int Byte() { return at < size ? data[at++] : 0; }
    // From `low` to `high`, both included.
    int Within(int low, int high) { return low + Byte() % (high - low + 1); }
    // Up to 100 bytes of text; the controls that act come often.
    std::string Text() {
        static const char Controls[] = {'\r', '\n', '\b', '\a', '\t'};
        std::string text;
        for (int n = Within(0, 100); n > 0 && !Done(); --n) {
            int b = Byte();
            text += b < 40 ? Controls[b % 5] : static_cast<char>(b);
        }
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        return text;
    }
};

struct Sizes {
    int modelRows;
    int columns;
    int rows;
};

// DOS colours 0..7 are ANSI 30, 34, 32, 36, 31, 35, 33, 37 (8..15 the bright
// 90..97); light grey on black is the terminal's default colours, and white
// on black bold in its default foreground.
constexpr int AnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int DosOfAnsi(int ansi) {
    for (int dos = 0; dos < 8; ++dos)
        if (AnsiOfDos[dos] == ansi % 10) return ansi >= 90 ? dos + 8 : dos;
    return -1;
}

// The DOS attribute a cell's pen shows.
int AttributeShown(const testvt::Pen& pen) {
    int fg = pen.fg < 0 ? (pen.bold ? 15 : 7) : DosOfAnsi(pen.fg);
    int bg = pen.bg < 0 ? 0 : DosOfAnsi(pen.bg);
    return fg | bg << 4 | (pen.blink ? 0x80 : 0);
}

// A blank shows only its background.
bool ShowsBlank(unsigned char ch) {
    return ch == ' ' || ch == 0 || ch == 0xFF;
}

// A row still owed its background (blanked in a colour of the program's
// own, nothing drawn on or below it yet) shows the terminal's own.
void CheckColours(const testvt::Terminal& terminal, int row, int modelRow, int shownColumns,
                  bool owed) {
    for (int x = 1; x <= shownColumns; ++x) {
        const screen::Cell cell = screen::At(x, modelRow);
        const testvt::Pen& pen =
            terminal.pens[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(x - 1)];
        if (owed) {
            FUZZ_REQUIRE(pen.bg == -1);
            continue;
        }
        int shown = AttributeShown(pen);
        int mask = ShowsBlank(cell.ch) ? 0x70 : 0xFF;
        FUZZ_REQUIRE((shown & mask) == (cell.attr & mask));
    }
}

// The terminal's glyphs against the model's rows, cut at its width, the
// bottom ones when it is shorter; the stale row (0: none) is skipped, and
// rows from `owedFrom` on (0: none) keep the terminal's background.
void CheckRows(const testvt::Terminal& terminal, int staleRow, int owedFrom = 0) {
    int shownRows = std::min(terminal.rows, screen::Rows());
    int hidden = screen::Rows() - shownRows;
    int shownColumns = std::min(terminal.columns, screen::Columns);
    for (int row = 1; row <= terminal.rows; ++row) {
        if (row + hidden == staleRow) continue;
        std::string want;
        if (row <= shownRows)
            for (int x = 1; x <= shownColumns; ++x)
                want += cp437::Glyph(screen::At(x, row + hidden).ch);
        want.erase(want.find_last_not_of(' ') + 1);
        FUZZ_REQUIRE(terminal.Row(row) == want);
        if (row <= shownRows)
            CheckColours(terminal, row, row + hidden, shownColumns,
                         owedFrom != 0 && row + hidden >= owedFrom);
    }
}

// Where a key wait leaves the cursor: the model's, or as near as a narrow
// terminal allows; a hidden row has no place.
void CheckCursor(const testvt::Terminal& terminal) {
    int hidden = screen::Rows() - std::min(terminal.rows, screen::Rows());
    int y = screen::CursorY() - hidden;
    if (y < 1) return;
    FUZZ_REQUIRE(terminal.x == std::min(screen::CursorX(), terminal.columns));
    FUZZ_REQUIRE(terminal.y == y);
}

void Play(testvt::Terminal& terminal) {
    terminal.Play(testhost::TakeTerminalBytes());
}

// One call; the terminal may be replaced by one of a new size.
void Call(Input& in, std::unique_ptr<testvt::Terminal>& terminal, bool stdoutIsScreen) {
    switch (in.Byte() % 16) {
        case 0: {
            int x = in.Within(0, 81);
            dos::gotoxy(x, in.Within(0, screen::Rows() + 1));
            break;
        }
        case 1:
            dos::cputs(in.Text().c_str());
            break;
        case 2:
            dos::putch(in.Byte());
            break;
        case 3:
            dos::putglyph(in.Byte());
            break;
        case 4:
            dos::cputs_glyphs(in.Text().c_str());
            break;
        case 5:
            dos::clrscr();
            break;
        case 6:
            dos::clreol();
            break;
        case 7: {
            int left = in.Within(1, 80), top = in.Within(1, screen::Rows());
            int right = in.Within(left, 80), bottom = in.Within(top, screen::Rows());
            int destLeft = in.Within(1, 80);
            dos::movetext(left, top, right, bottom, destLeft, in.Within(1, screen::Rows()));
            break;
        }
        case 8: {
            // Whole rows by one, as the viewer scrolls: the terminal scrolls too.
            int top = in.Within(1, screen::Rows()), bottom = in.Within(top, screen::Rows());
            dos::movetext(1, top, 80, bottom, 1, in.Byte() % 2 == 0 ? top - 1 : top + 1);
            break;
        }
        case 9:
            dos::textattr(in.Byte());
            break;
        case 10:
            dos::setcursor(in.Byte() % 2 == 0 ? 0 : 2);
            break;
        case 11:
            if (stdoutIsScreen) dos::puts_stdout(in.Text().c_str());
            break;
        case 12:
            if (stdoutIsScreen) dos::puts_stdout_glyphs(in.Text().c_str());
            break;
        case 13: {
            // What its content is until the redraw comes is the terminal's
            // affair: a fresh one of the new size.
            int columns = in.Within(1, 140);
            int rows = in.Within(1, 40);
            testhost::ResizeTerminal(columns, rows);
            terminal = std::make_unique<testvt::Terminal>(columns, rows);
            break;
        }
        case 14:
            dos::FlushConsole();
            Play(*terminal);
            CheckRows(*terminal, console::TheConsole.face.staleRow,
                      console::TheConsole.face.owedFrom);
            break;
        default:
            // What a key wait does before it reads.
            console::SettleTerminal(true);
            Play(*terminal);
            CheckRows(*terminal, 0);
            CheckCursor(*terminal);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    // Declarations, not arguments: the bytes are read in a fixed order.
    Sizes sizes{};
    sizes.modelRows = in.Within(3, 30);
    sizes.columns = in.Within(1, 140);
    sizes.rows = in.Within(1, 40);
    bool stdoutIsScreen = in.Byte() % 2 == 0;
    testhost::StartWithTerminal(sizes.modelRows, stdoutIsScreen);
    testhost::ResizeTerminal(sizes.columns, sizes.rows);
    auto terminal = std::make_unique<testvt::Terminal>(sizes.columns, sizes.rows);
    for (int calls = 0; calls < 400 && !in.Done(); ++calls) Call(in, terminal, stdoutIsScreen);
    // What the end of a program does.
    console::SettleTerminal();
    Play(*terminal);
    CheckRows(*terminal, 0, console::TheConsole.face.owedFrom);
    CheckCursor(*terminal);
    return 0;
}
