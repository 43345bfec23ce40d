// The console operations: each changes the screen model, then queues the
// sequences that make the terminal show the same.
#include "platform/console/console.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/background.h"
#include "platform/console/console_internal.h"
#include "platform/console/cursor_query.h"
#include "platform/console/face.h"
#include "platform/console/host.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal.h"
#include "platform/console/vt_sequences.h"

namespace {

// Without a terminal only the model changes; the lister's running count
// passes here a million times on a large directory, so whether there is
// one is asked once per text. The face sees the glyph before the model
// takes it, so that a cell showing it already is not sent again.
void WriteGlyph(unsigned char ch, unsigned char attribute, bool tty) {
    int y = screen::CursorY();
    if (tty) face::Glyph(screen::CursorX(), y, ch, attribute);
    bool wrapped = screen::ModelPutGlyph(ch, attribute, attribute);
    // Wrapped at the bottom row: the model scrolled. Elsewhere the terminal's
    // cursor follows when next needed (a wider terminal would go on in
    // column 81).
    if (wrapped && tty && y == screen::Rows()) face::ScrollUp(attribute);
}

void LineDown(unsigned char fill, bool tty) {
    if (screen::ModelLineDown(fill) && tty) face::ScrollUp(fill);
}

void WriteConsoleByte(unsigned char ch, bool tty) {
    switch (ch) {
        case '\r':
            screen::ModelCarriageReturn();
            break;
        case '\n':
            // The row that scrolls in takes the current background.
            LineDown(screen::CurrentAttribute(), tty);
            break;
        case '\b':
            screen::ModelBackspace();
            break;
        case '\a':
            if (tty) term::Append(vt::Bell);
            break;
        default:
            WriteGlyph(ch, screen::CurrentAttribute(), tty);
    }
}

void WriteConsoleText(std::string_view text) {
    bool tty = term::HasTty();
    for (unsigned char ch : text) WriteConsoleByte(ch, tty);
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

void SettleTerminal(bool forKeys) {
    if (term::HasTty()) face::Settle(forKeys);
}

namespace {

bool RowIsBlank(int y) {
    for (int x = 1; x <= screen::Columns; ++x) {
        unsigned char ch = screen::At(x, y).ch;
        if (ch != ' ' && ch != 0) return false;
    }
    return true;
}

// The last row that shows a glyph; 0 when the screen is blank.
int LastShownRow() {
    for (int y = screen::Rows(); y > 0; --y)
        if (!RowIsBlank(y)) return y;
    return 0;
}

}  // namespace

void LeaveCursorBelowTheScreen() {
    if (!term::DrawingOnTerminal()) return;
    int last = LastShownRow();
    if (screen::CursorY() > last) return;
    // Column 80 owes the line end; the terminal's wrap is off, so the
    // cursor waits there without scrolling.
    screen::ModelGoto(screen::Columns, last);
}

void ResetConsoleTerminal() {
    face::Forget();
}

// Standard output at the cursor: "\n" also returns to column 1 (the tty's
// output processing does that), a tab moves to the next stop, and text is in
// the normal attribute.
void LandStdoutByte(unsigned char ch, bool acts, bool tty) {
    if (!acts) {
        WriteGlyph(ch, screen::NormalAttribute, tty);
        return;
    }
    switch (ch) {
        case '\n':
            screen::ModelCarriageReturn();
            LineDown(screen::NormalAttribute, tty);
            break;
        case '\t':
            screen::ModelTab();
            break;
        case '\r':
        case '\b':
        case '\a':
            WriteConsoleByte(ch, tty);
            break;
        default:
            WriteGlyph(ch, screen::NormalAttribute, tty);
    }
}

namespace {

// The colour answers (among what was typed around the cursor's) or
// COLORFGBG decide the background; NO_COLOR (no-color.org: set and not
// empty) takes every colour from a listing. The tool's screen is about
// colours, so it keeps them.
void TakeColours(std::string* typed, bool fullScreen) {
    std::string cursorColour;
    std::optional<bool> lightCursor = term::TakeColourAnswer(typed, "12", &cursorColour);
    std::optional<bool> light = term::TakeBackgroundAnswer(typed);
    if (!light) light = term::LightFromColorFgBg(std::getenv("COLORFGBG"));
    const char* noColor = std::getenv("NO_COLOR");
    bool noColour = !fullScreen && noColor != nullptr && *noColor != '\0';
    term::SetLightBackground(term::HasTty() && light.value_or(false));
    term::SetNoColour(noColour);
    // A dark cursor would vanish on the black the light background forces.
    if (term::HasTty() && light.value_or(false) && !noColour && lightCursor == false)
        term::LightenCursor(cursorColour);
}

}  // namespace

void StartForRealRun(bool fullScreen) {
    host::TakeClosedStandardDescriptors();
    term::StartRealRun(fullScreen);
    int rows = term::ScreenRowsFromHost();
    int x = 1, y = rows;
    std::string typed;
    if (!term::AskCursor(x, y, &typed)) {
        x = 1;
        y = rows;
    }
    if (term::LinesDrawnWide()) term::UseAsciiGlyphs();
    TakeColours(&typed, fullScreen);
    screen::ModelReset(rows, x, y);
    ResetConsoleTerminal();
    term::Append(face::Start());
    ResetStdout(term::StdoutIsConsoleTty());
    ResetKeyboard();
    // Typed before the answer: the program's own keys when it reads that
    // terminal; otherwise they go back to it at the end.
    if (host::Current().isControllingTerminal(STDIN_FILENO))
        KeepTypedKeys(typed);
    else
        term::KeepTypedAhead(typed);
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
    for (const char* c = text; *c != '\0'; ++c) putglyph(static_cast<unsigned char>(*c));
}

void putch(int c) {
    WriteConsoleByte(static_cast<unsigned char>(c), term::HasTty());
}

void putglyph(int c) {
    WriteGlyph(static_cast<unsigned char>(c), screen::CurrentAttribute(), term::HasTty());
}

// Out-of-screen positions are ignored, as the PC console does. The
// terminal's cursor follows when something is drawn or the user may look.
void gotoxy(int x, int y) {
    if (!screen::InsideScreen(x, y)) return;
    screen::ModelGoto(x, y);
}

void clrscr() {
    screen::ModelClear(screen::CurrentAttribute());
    if (term::HasTty()) face::Clear(screen::CurrentAttribute());
}

void clreol() {
    if (term::HasTty())
        face::ClearToEndOfRow(screen::CursorX(), screen::CursorY(), screen::CurrentAttribute());
    screen::ModelClearToEndOfRow(screen::CurrentAttribute());
}

void movetext(int left, int top, int right, int bottom, int destLeft, int destTop) {
    int destRight = destLeft + (right - left);
    int destBottom = destTop + (bottom - top);
    if (!BlockInside(left, top, right, bottom) ||
        !BlockInside(destLeft, destTop, destRight, destBottom))
        return;
    bool tty = term::HasTty();
    if (tty) face::BeforeMove();  // a row owed to the terminal would move with the block
    screen::ModelMove(left, top, right, bottom, destLeft, destTop);
    if (!tty) return;
    // A whole-width block moved by one row is what the viewer does on every
    // arrow key: the terminal scrolls it rather than have it all redrawn.
    bool wholeWidth = left == 1 && right == screen::Columns && destLeft == 1;
    if (wholeWidth && std::abs(destTop - top) == 1) {
        face::ScrollBlock(top, bottom, destTop);
    } else {
        for (int y = destTop; y <= destBottom; ++y) face::Repaint(destLeft, destRight, y);
    }
}

void setcursor(int kind) {
    screen::SetCursorVisible(kind != 0);
    if (!term::HasTty()) return;
    if (kind != 0) console::SettleTerminal();
    term::Append(kind != 0 ? vt::ShowCursor : vt::HideCursor);
}

}  // namespace dos
