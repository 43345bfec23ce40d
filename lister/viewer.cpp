// The scrolling viewer: a listing longer than the screen, shown one
// screenful at a time and moved with the arrow, page and space keys. A table
// says for every line what PrintLine needs, so any line can be drawn again
// on demand without walking the list.
#include "lister/viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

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

constexpr int KeySpace = ' ';

constexpr int StatusColor = 10;
constexpr int ScreenWidth = 80;

struct ReleaseTable {
    void operator()(ScreenLine* table) const { dos::Release(table); }
};

// Everything the viewer knows while it is open: the table of `lines` lines
// and the view, which shows the lines `top` up to, not including, `end`:
// `rows` lines, kept within 1 and `lines` so that no index leaves the table
// whatever the screen height says.
struct Viewer {
    std::unique_ptr<ScreenLine[], ReleaseTable> table;
    int lines = 0;
    int rows = 0;
    int top = 0;
    int end = 0;
};

int StatusRow(const Viewer& view) {
    return view.rows + 1;
}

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
void FillLineTable(Viewer& view) {
    ScreenLine* table = view.table.get();
    int n = view.lines;
    table[0] = {KindTitle, nullptr};
    table[1] = {KindPath, nullptr};
    table[2] = {KindTopRule, nullptr};
    const FileEntry* row = ListHead;
    for (int i = 3; i < n - 3; ++i) {
        table[i] = {KindRow, row};
        row = NextRow(row);
    }
    table[n - 3] = {KindBottomRule, nullptr};
    table[n - 2] = {KindTotals, nullptr};
    table[n - 1] = {KindFreeSpace, nullptr};
}

void PrintTableLine(const Viewer& view, int index) {
    const ScreenLine& line = view.table[static_cast<size_t>(index)];
    PrintLine(line.Kind, line.Entry);
}

// Each line brings its own line end, so the view fills the rows above the
// status row and leaves the cursor at its start.
void DrawView(const Viewer& view) {
    dos::clrscr();
    for (int i = view.top; i < view.end; ++i) PrintTableLine(view, i);
}

// A line drawn over a row that still holds another one: rows differ in
// length (a four-column row ending in a directory is one short), so the old
// row is blanked first or its tail would stay.
void ReplaceRow(const Viewer& view, int row, int index) {
    dos::gotoxy(1, row);
    dos::clreol();
    PrintTableLine(view, index);
}

// Writing in column 80 of the last row scrolls the whole view away, so the
// text stops one short.
// Blanking behind it clears the longer count of the key before.
void WriteStatus(const Viewer& view) {
    std::string text = ViewerStatus(view.end, view.lines);
    dos::gotoxy(1, StatusRow(view));
    Piece(StatusColor, text.c_str());
    dos::clreol();
}

void ScrollDown(Viewer& view) {
    if (view.end >= view.lines) return;
    ++view.top;
    ++view.end;
    dos::movetext(1, 2, ScreenWidth, view.rows, 1, 1);
    ReplaceRow(view, view.rows, view.end - 1);
}

void ScrollUp(Viewer& view) {
    if (view.top <= 0) return;
    --view.top;
    --view.end;
    dos::movetext(1, 1, ScreenWidth, view.rows - 1, 1, 2);
    ReplaceRow(view, 1, view.top);
}

void ShowView(Viewer& view, int top) {
    view.top = top;
    view.end = top + view.rows;
    DrawView(view);
}

// The next screen rises from the bottom as in the paged listing. True when
// it reached the last line, which closes the viewer.
bool NextScreen(Viewer& view) {
    bool last = false;
    view.end += view.rows;
    if (view.end > view.lines) {
        view.end = view.lines;
        last = true;
    }
    view.top = view.end - view.rows;
    dos::gotoxy(78, StatusRow(view));
    dos::puts_stdout("\n");
    for (int i = view.top; i < view.end; ++i) PrintTableLine(view, i);
    return last;
}

// An extended key's scan code; only these mean anything here, so a second
// code of 81 (Page Down) is never taken for Q.
void RunExtendedKey(Viewer& view, int scan) {
    switch (scan) {
        case dos::ScanDown:
            ScrollDown(view);
            break;
        case dos::ScanUp:
            ScrollUp(view);
            break;
        case dos::ScanPageDown:
            ShowView(view, std::min(view.end + view.rows, view.lines) - view.rows);
            break;
        case dos::ScanPageUp:
            ShowView(view, std::max(view.top - view.rows, 0));
            break;
        case dos::ScanHome:
            ShowView(view, 0);
            break;
        case dos::ScanEnd:
            ShowView(view, view.lines - view.rows);
            break;
        default:
            break;
    }
}

// After a resize the view takes the screen's new height, its bottom line
// kept where it was, so that the next page follows what was seen.
void FollowScreenHeight(Viewer& view) {
    dos::text_info now{};
    dos::gettextinfo(&now);
    int rows = std::clamp(now.screenheight - 1, 1, view.lines);
    if (rows == view.rows) return;
    SetScreenRows(now.screenheight);
    view.rows = rows;
    ShowView(view, std::max(view.end - rows, 0));
}

// The viewer a resize in its key wait lays out again; none while closed.
Viewer* OpenView = nullptr;

void RelayOutOpenView() {
    if (OpenView == nullptr) return;
    FollowScreenHeight(*OpenView);
    WriteStatus(*OpenView);
}

// Registered for the viewer's life, however it ends.
struct RelayOutWhileOpen {
    explicit RelayOutWhileOpen(Viewer& view) {
        OpenView = &view;
        dos::LayOutOnResizeWhileWaiting(RelayOutOpenView);
    }
    ~RelayOutWhileOpen() {
        dos::LayOutOnResizeWhileWaiting(nullptr);
        OpenView = nullptr;
    }
    RelayOutWhileOpen(const RelayOutWhileOpen&) = delete;
    RelayOutWhileOpen& operator=(const RelayOutWhileOpen&) = delete;
};

// One key; true when it closes the viewer. The end of input acts as q.
bool RunKey(Viewer& view) {
    int code = dos::getch();
    FollowScreenHeight(view);
    if (code == dos::KeyExtended) {
        RunExtendedKey(view, dos::getch());
        return false;
    }
    switch (code) {
        case 'Q':
        case 'q':
        case dos::KeyCtrlC:
        case dos::KeyEndOfInput:
            return true;
        case KeySpace:
            return NextScreen(view);
        default:
            return false;
    }
}

void OpenViewer(Viewer& view, int lines) {
    dos::setcursor(0);
    view.table.reset(NewLineTable(lines));
    if (view.table == nullptr) NotEnoughMemory();
    view.lines = lines;
    view.rows = std::clamp<int>(ScreenRows, 1, lines);
    FillLineTable(view);
    ShowView(view, 0);
    WriteStatus(view);
}

}  // namespace

// The counts are what the reader steers by, so they stay whole at any size;
// the words give way instead. The short form holds two counts of any int.
std::string ViewerStatus(int end, int lines) {
    static const char* const Words[] = {
        "Use Up/Down arrow keys to scroll, space for next screen, q to quit",
        "Up/Down to scroll, space for next screen, q to quit",
    };
    char counts[32];
    std::snprintf(counts, sizeof counts, " (%03d/%03d)", end, lines);
    std::string text;
    for (const char* words : Words) {
        text = std::string(words) + counts;
        if (text.size() < ScreenWidth) break;
    }
    return text;
}

void ScrollView(int lines) {
    Viewer view;
    OpenViewer(view, lines);
    RelayOutWhileOpen relayOut(view);
    while (!RunKey(view)) WriteStatus(view);
    view.table.reset();
    dos::setcursor(2);
}
