// The scrolling viewer: a listing longer than the screen, shown one
// screenful at a time and moved with the arrow, page and space keys. A table
// says for every line what PrintLine needs, so any line can be drawn again
// on demand without walking the list.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "lister/globals.h"
#include "lister/lines.h"
#include "lister/listing.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/memory.h"
#include "platform/console/program.h"

namespace {

struct ScreenLine {
    std::uint8_t Kind;
    const FileEntry* Entry;  // the row's first entry; none for other kinds
};

enum : int {
    KeyHome = 71,
    KeyUp = 72,
    KeyPageUp = 73,
    KeyEnd = 79,
    KeyDown = 80,
    KeyPageDown = 81,
    KeySpace = 32,
    KeyCtrlC = 3,
};

constexpr int StatusColor = 10;
constexpr int ScreenWidth = 80;

// The viewer's state while it is open: the table of n lines and the view,
// which shows the lines Top up to, not including, End.
ScreenLine* Table;
int LineCount;
int Top;
int End;

int StatusRow() { return ScreenRows + 1; }

[[noreturn]] void NotEnoughMemory() {
    dos::puts_stdout("Not Enough Memory\n");
    dos::setcursor(2);
    dos::ProgramExit(1);
}

ScreenLine* NewLineTable(int lines) {
    size_t bytes = sizeof(ScreenLine) * static_cast<size_t>(lines);
    return static_cast<ScreenLine*>(dos::TryAllocate(bytes));
}

// Title, path and top rule; the rows; bottom rule, totals and free space.
void FillLineTable() {
    Table[0] = {KindTitle, nullptr};
    Table[1] = {KindPath, nullptr};
    Table[2] = {KindTopRule, nullptr};
    const FileEntry* row = ListHead;
    for (int i = 3; i < LineCount - 3; ++i) {
        Table[i] = {KindRow, row};
        row = NextRow(row);
    }
    Table[LineCount - 3] = {KindBottomRule, nullptr};
    Table[LineCount - 2] = {KindTotals, nullptr};
    Table[LineCount - 1] = {KindFreeSpace, nullptr};
}

void PrintTableLine(int index) { PrintLine(Table[index].Kind, Table[index].Entry); }

// Each line brings its own line end, so the view fills the rows above the
// status row and leaves the cursor at its start.
void DrawView() {
    dos::clrscr();
    for (int i = Top; i < End; ++i) PrintTableLine(i);
}

// A line drawn over a row that still holds another one: rows differ in
// length (a four-column row ending in a directory is one short), so the old
// row is blanked first or its tail would stay.
void ReplaceRow(int row, int index) {
    dos::gotoxy(1, row);
    dos::clreol();
    PrintTableLine(index);
}

// Five-digit counts would make the text reach column 80, and writing there
// on the last row scrolls the whole view away; the text stops one short.
// Blanking behind it clears the longer count of the key before.
void WriteStatus() {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Use Up/Down arrow keys to scroll, space for next screen, q to quit (%03d/%03d)",
                  End, LineCount);
    text[ScreenWidth - 1] = '\0';
    dos::gotoxy(1, StatusRow());
    if (TextMode) {
        dos::printf("%s", text);
    } else {
        dos::textcolor(StatusColor);
        dos::cprintf("%s", text);
    }
    dos::clreol();
}

void ScrollDown() {
    if (End >= LineCount) return;
    ++Top;
    ++End;
    dos::movetext(1, 2, ScreenWidth, ScreenRows, 1, 1);
    ReplaceRow(ScreenRows, End - 1);
}

void ScrollUp() {
    if (Top <= 0) return;
    --Top;
    --End;
    dos::movetext(1, 1, ScreenWidth, ScreenRows - 1, 1, 2);
    ReplaceRow(1, Top);
}

void ShowView(int top) {
    Top = top;
    End = top + ScreenRows;
    DrawView();
}

// The next screen rises from the bottom as in the paged listing. True when
// it reached the last line, which closes the viewer.
bool NextScreen() {
    bool last = false;
    End += ScreenRows;
    if (End > LineCount) {
        End = LineCount;
        last = true;
    }
    Top = End - ScreenRows;
    dos::gotoxy(78, StatusRow());
    dos::puts_stdout("\n");
    for (int i = Top; i < End; ++i) PrintTableLine(i);
    return last;
}

// An extended key's scan code; only these mean anything here, so a second
// code of 81 (Page Down) is never taken for Q.
void RunExtendedKey(int scan) {
    switch (scan) {
        case KeyDown: ScrollDown(); break;
        case KeyUp: ScrollUp(); break;
        case KeyPageDown: ShowView(std::min(End + ScreenRows, LineCount) - ScreenRows); break;
        case KeyPageUp: ShowView(std::max(Top - ScreenRows, 0)); break;
        case KeyHome: ShowView(0); break;
        case KeyEnd: ShowView(LineCount - ScreenRows); break;
        default: break;
    }
}

// One key; true when it closes the viewer. The end of input acts as q.
bool RunKey() {
    int code = dos::getch();
    if (code == 0) {
        RunExtendedKey(dos::getch());
        return false;
    }
    switch (code) {
        case 'Q':
        case 'q':
        case KeyCtrlC:
        case dos::KeyEndOfInput: return true;
        case KeySpace: return NextScreen();
        default: return false;
    }
}

void OpenViewer(int lines) {
    dos::setcursor(0);
    Table = NewLineTable(lines);
    if (Table == nullptr) NotEnoughMemory();
    LineCount = lines;
    FillLineTable();
    ShowView(0);
    WriteStatus();
}

void CloseViewer() {
    dos::Release(Table);
    Table = nullptr;
    dos::setcursor(2);
}

}  // namespace

void ScrollView(int lines) {
    OpenViewer(lines);
    while (!RunKey()) WriteStatus();
    CloseViewer();
}
