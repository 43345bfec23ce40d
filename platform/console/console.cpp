// The console operations: each changes the screen model, then queues the
// sequences that make the terminal show the same.
#include "platform/console/console.h"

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

void ShowCursorWhereModelHasIt() {
    term::Append(vt::CursorTo(screen::CursorX(), screen::CursorY()));
}

// Without a terminal only the model changes; the lister's running count
// passes here a million times on a large directory, so whether there is
// one is asked once per text.
void WriteGlyph(unsigned char ch, bool tty) {
    unsigned char attribute = screen::CurrentAttribute();
    if (tty) {
        term::UseAttribute(attribute);
        term::Append(cp437::Glyph(ch));
    }
    if (screen::ModelPutGlyph(ch, attribute, attribute) && tty) {
        // A terminal wider than 80 columns would go on in column 81.
        term::Append("\r");
        term::Append(vt::Index);
    }
}

void WriteConsoleByte(unsigned char ch, bool tty) {
    switch (ch) {
        case '\r':
            screen::ModelCarriageReturn();
            if (tty) term::Append("\r");
            break;
        case '\n':
            // The row that scrolls in takes the terminal's background.
            if (tty) term::UseAttribute(screen::CurrentAttribute());
            screen::ModelLineDown(screen::CurrentAttribute());
            if (tty) term::Append(vt::Index);
            break;
        case '\b':
            screen::ModelBackspace();
            if (tty) term::Append("\b");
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

void RepaintRow(int left, int right, int y) {
    term::Append(vt::CursorTo(left, y));
    for (int x = left; x <= right; ++x) {
        screen::Cell cell = screen::At(x, y);
        term::UseAttribute(cell.attr);
        term::Append(cp437::Glyph(cell.ch));
    }
}

// A whole-width block moved by one row is what the viewer does on every
// arrow key: let the terminal scroll it rather than redraw it all. The row
// left behind keeps its old content in the model, so it is drawn again.
void ScrollBlockOneRow(int top, int bottom, int destTop) {
    bool up = destTop < top;
    int regionTop = up ? destTop : top;
    int regionBottom = up ? bottom : bottom + 1;
    term::Append(vt::ScrollRegion(regionTop, regionBottom));
    term::Append(vt::CursorTo(1, up ? regionBottom : regionTop));
    term::Append(up ? vt::Index : vt::ReverseIndex);
    term::Append(vt::ResetScrollRegion);
    int leftBehind = up ? bottom : top;
    RepaintRow(1, screen::Columns, leftBehind);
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

void StartForRealRun() {
    host::TakeClosedStandardDescriptors();
    term::StartRealRun();
    int rows = term::ScreenRowsFromHost();
    int x = 1, y = rows;
    if (!term::AskCursor(x, y)) {
        x = 1;
        y = rows;
    }
    screen::ModelReset(rows, x, y);
    ResetStdout(term::StdoutIsConsoleTty());
    ResetKeyboard();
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

// Out-of-screen positions are ignored, as the PC console does.
void gotoxy(int x, int y) {
    if (!screen::InsideScreen(x, y)) return;
    screen::ModelGoto(x, y);
    ShowCursorWhereModelHasIt();
}

void clrscr() {
    screen::ModelClear(screen::CurrentAttribute());
    term::UseAttribute(screen::CurrentAttribute());
    term::Append(vt::EraseScreen);
    term::Append(vt::CursorHome);
}

void clreol() {
    screen::ModelClearToEndOfRow(screen::CurrentAttribute());
    term::UseAttribute(screen::CurrentAttribute());
    term::Append(vt::EraseToEndOfRow);
}

void movetext(int left, int top, int right, int bottom, int destLeft, int destTop) {
    int destRight = destLeft + (right - left);
    int destBottom = destTop + (bottom - top);
    if (!BlockInside(left, top, right, bottom) ||
        !BlockInside(destLeft, destTop, destRight, destBottom))
        return;
    screen::ModelMove(left, top, right, bottom, destLeft, destTop);
    if (!term::HasTty()) return;
    bool wholeWidth = left == 1 && right == screen::Columns && destLeft == 1;
    if (wholeWidth && std::abs(destTop - top) == 1) {
        ScrollBlockOneRow(top, bottom, destTop);
    } else {
        for (int y = destTop; y <= destBottom; ++y) RepaintRow(destLeft, destRight, y);
    }
    ShowCursorWhereModelHasIt();
}

void setcursor(int kind) {
    screen::SetCursorVisible(kind != 0);
    term::Append(kind != 0 ? vt::ShowCursor : vt::HideCursor);
}

}  // namespace dos
