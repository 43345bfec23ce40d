// The console operations: each changes the screen model, then queues the
// sequences that make the terminal show the same.
#include "platform/console/console.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/console_internal.h"
#include "platform/console/cp437.h"
#include "platform/console/host.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal.h"
#include "platform/console/vt_sequences.h"

namespace {

// What the terminal shows, as far as it differs from the model. The
// terminal's cursor is moved only when something is drawn there or the
// user may look (a key wait, a pause, the end), so a text drawn piece by
// piece with gotoxy costs no moves in between.
int TermX = 0;  // the terminal's cursor; 0 when not known
int TermY = 0;
// A row that a one-row scroll left blank on the terminal while the model
// keeps its old content there; it is drawn only if nothing blanks it first,
// which the viewer always does on the next call.
int StaleRow = 0;
// Since a clrscr the terminal shows exactly the model (but StaleRow), so a
// cell that already holds the glyph and attribute to draw is left alone.
// Before that, rows above the first output hold whatever the shell left.
bool ScreenKnown = false;

void CursorUnknown() {
    TermX = 0;
    TermY = 0;
}

// The cheapest move that puts the terminal's cursor where the model has it.
void PlaceTerminalCursor() {
    int x = screen::CursorX(), y = screen::CursorY();
    if (TermX == x && TermY == y) return;
    if (TermY == y && TermX > 0 && x == 1)
        term::Append("\r");
    else if (TermY == y && TermX > 1 && x == TermX - 1)
        term::Append("\b");
    else
        term::Append(vt::CursorTo(x, y));
    TermX = x;
    TermY = y;
}

void RepaintRow(int left, int right, int y) {
    term::Append(vt::CursorTo(left, y));
    for (int x = left; x <= right; ++x) {
        screen::Cell cell = screen::At(x, y);
        term::UseAttribute(cell.attr);
        term::Append(cp437::Glyph(cell.ch));
    }
    // Past column 80 the terminal's cursor waits to wrap or runs on.
    TermX = right < screen::Columns ? right + 1 : 0;
    TermY = right < screen::Columns ? y : 0;
}

void RepaintStaleRow() {
    if (StaleRow == 0) return;
    int row = StaleRow;
    StaleRow = 0;
    RepaintRow(1, screen::Columns, row);
}

bool AlreadyShown(int x, int y, unsigned char ch, unsigned char attribute) {
    if (!ScreenKnown || y == StaleRow) return false;
    screen::Cell cell = screen::At(x, y);
    return cell.ch == ch && cell.attr == attribute;
}

// The model scrolled up at its bottom row: the terminal does the same, the
// new row in the attribute's background as in the model.
void ScrollTerminalUp(unsigned char fillAttribute) {
    RepaintStaleRow();
    int bottom = screen::Rows();
    if (TermY != bottom) {
        term::Append(vt::CursorTo(1, bottom));
        TermX = 1;
        TermY = bottom;
    }
    term::UseAttribute(fillAttribute);
    term::Append(vt::Index);
}

// Without a terminal only the model changes; the lister's running count
// passes here a million times on a large directory, so whether there is
// one is asked once per text.
void WriteGlyph(unsigned char ch, bool tty) {
    unsigned char attribute = screen::CurrentAttribute();
    int x = screen::CursorX(), y = screen::CursorY();
    bool drawn = tty && !AlreadyShown(x, y, ch, attribute);
    if (drawn) {
        if (y == StaleRow) RepaintStaleRow();
        PlaceTerminalCursor();
        term::UseAttribute(attribute);
        term::Append(cp437::Glyph(ch));
        TermX = x < screen::Columns ? x + 1 : 0;
        if (TermX == 0) TermY = 0;
    }
    bool atBottom = y == screen::Rows();
    if (!screen::ModelPutGlyph(ch, attribute, attribute) || !tty) return;
    // Wrapped. A terminal wider than 80 columns would go on in column 81.
    if (!atBottom) return;  // the cursor is placed when next needed
    if (drawn) {
        TermX = 1;
        TermY = y;
        term::Append("\r");
    }
    ScrollTerminalUp(attribute);
}

void WriteConsoleByte(unsigned char ch, bool tty) {
    switch (ch) {
        case '\r':
            screen::ModelCarriageReturn();
            break;
        case '\n':
            // The row that scrolls in takes the terminal's background.
            if (screen::ModelLineDown(screen::CurrentAttribute()) && tty)
                ScrollTerminalUp(screen::CurrentAttribute());
            break;
        case '\b':
            screen::ModelBackspace();
            break;
        case '\a':
            if (tty) term::Append("\a");
            break;
        default:
            WriteGlyph(ch, tty);
    }
}

void WriteConsoleText(std::string_view text) {
    bool tty = term::HasTty();
    for (unsigned char ch : text) WriteConsoleByte(ch, tty);
}

// A whole-width block moved by one row is what the viewer does on every
// arrow key: let the terminal scroll it rather than redraw it all.
void ScrollBlockOneRow(int top, int bottom, int destTop) {
    bool up = destTop < top;
    int regionTop = up ? destTop : top;
    int regionBottom = up ? bottom : bottom + 1;
    term::Append(vt::ScrollRegion(regionTop, regionBottom));
    term::Append(vt::CursorTo(1, up ? regionBottom : regionTop));
    term::Append(up ? vt::Index : vt::ReverseIndex);
    term::Append(vt::ResetScrollRegion);
    TermX = 1;  // the region's reset homes the cursor
    TermY = 1;
    StaleRow = up ? bottom : top;
}

bool BlockInside(int left, int top, int right, int bottom) {
    return left <= right && top <= bottom && screen::InsideScreen(left, top) &&
           screen::InsideScreen(right, bottom);
}

}  // namespace

namespace console {

// Short texts, which are nearly all, are formatted once on the stack; a long
// one is formatted again into the heap.
int FormatAndWrite(void (*write)(std::string_view), const char* format, va_list args) {
    char shortText[256];
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(shortText, sizeof shortText, format, args);
    if (length < 0) {
        va_end(again);
        return -1;
    }
    auto size = static_cast<std::size_t>(length);
    if (size < sizeof shortText) {
        write(std::string_view(shortText, size));
    } else {
        std::string longText(size + 1, '\0');
        std::vsnprintf(longText.data(), longText.size(), format, again);
        longText.resize(size);
        write(longText);
    }
    va_end(again);
    return length;
}

void SettleTerminal() {
    if (!term::HasTty()) return;
    RepaintStaleRow();
    PlaceTerminalCursor();
}

void TerminalCursorFollowedModel() {
    TermX = screen::CursorX();
    TermY = screen::CursorY();
}

void ResetConsoleTerminal() {
    CursorUnknown();
    StaleRow = 0;
    ScreenKnown = false;
}

void StartForRealRun() {
    host::TakeClosedStandardDescriptors();
    term::StartRealRun();
    int rows = term::ScreenRowsFromHost();
    int x = 1, y = rows;
    std::string typed;
    if (!term::AskCursor(x, y, &typed)) {
        x = 1;
        y = rows;
    }
    screen::ModelReset(rows, x, y);
    ResetConsoleTerminal();
    ResetStdout(term::StdoutIsConsoleTty());
    ResetKeyboard();
    // Typed before the answer: the program's own keys when it reads that
    // terminal; otherwise they were meant for no one this program knows.
    if (host::Current().isControllingTerminal(STDIN_FILENO)) KeepTypedKeys(typed);
}

}  // namespace console

namespace dos {

void gettextinfo(text_info* info) {
    info->screenwidth = screen::Columns;
    info->screenheight = screen::Rows();
    info->attribute = screen::CurrentAttribute();
    info->curx = screen::CursorX();
    info->cury = screen::CursorY();
}

void textattr(int attribute) {
    screen::SetCurrentAttribute(static_cast<unsigned char>(attribute));
}

void textcolor(int color) {
    int keep = screen::CurrentAttribute() & 0x70;
    screen::SetCurrentAttribute(static_cast<unsigned char>(keep | (color & 15) | (color & 128)));
}

int cprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = console::FormatAndWrite(WriteConsoleText, format, args);
    va_end(args);
    return length;
}

void cputs(const char* text) {
    WriteConsoleText(text);
}

void cputs_glyphs(const char* text) {
    bool tty = term::HasTty();
    for (const char* c = text; *c != '\0'; ++c) WriteGlyph(static_cast<unsigned char>(*c), tty);
}

void putch(int c) {
    WriteConsoleByte(static_cast<unsigned char>(c), term::HasTty());
}

void putglyph(int c) {
    WriteGlyph(static_cast<unsigned char>(c), term::HasTty());
}

// Out-of-screen positions are ignored, as the PC console does. The
// terminal's cursor follows when something is drawn or the user may look.
void gotoxy(int x, int y) {
    if (!screen::InsideScreen(x, y)) return;
    screen::ModelGoto(x, y);
}

void clrscr() {
    screen::ModelClear(screen::CurrentAttribute());
    if (!term::HasTty()) return;
    term::UseAttribute(screen::CurrentAttribute());
    term::Append(vt::EraseScreen);
    term::Append(vt::CursorHome);
    TermX = 1;
    TermY = 1;
    StaleRow = 0;
    ScreenKnown = true;
}

void clreol() {
    unsigned char attribute = screen::CurrentAttribute();
    int x = screen::CursorX(), y = screen::CursorY();
    bool blankAlready = ScreenKnown && y != StaleRow;
    for (int column = x; blankAlready && column <= screen::Columns; ++column)
        blankAlready = AlreadyShown(column, y, ' ', attribute);
    screen::ModelClearToEndOfRow(attribute);
    if (!term::HasTty() || blankAlready) return;
    // From column 1 the whole stale row is blanked: no need to draw it first.
    if (y == StaleRow && x == 1) StaleRow = 0;
    RepaintStaleRow();
    PlaceTerminalCursor();
    term::UseAttribute(attribute);
    term::Append(vt::EraseToEndOfRow);
}

void movetext(int left, int top, int right, int bottom, int destLeft, int destTop) {
    int destRight = destLeft + (right - left);
    int destBottom = destTop + (bottom - top);
    if (!BlockInside(left, top, right, bottom) ||
        !BlockInside(destLeft, destTop, destRight, destBottom))
        return;
    bool tty = term::HasTty();
    if (tty) RepaintStaleRow();  // it would move with the block
    screen::ModelMove(left, top, right, bottom, destLeft, destTop);
    if (!tty) return;
    bool wholeWidth = left == 1 && right == screen::Columns && destLeft == 1;
    if (wholeWidth && std::abs(destTop - top) == 1) {
        ScrollBlockOneRow(top, bottom, destTop);
    } else {
        for (int y = destTop; y <= destBottom; ++y) RepaintRow(destLeft, destRight, y);
    }
}

void setcursor(int kind) {
    screen::SetCursorVisible(kind != 0);
    if (!term::HasTty()) return;
    if (kind != 0) console::SettleTerminal();
    term::Append(kind != 0 ? vt::ShowCursor : vt::HideCursor);
}

}  // namespace dos
