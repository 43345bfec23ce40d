// Where the model shows on a terminal of any size (the cut at the right
// edge, the hidden top rows of a short terminal, the scroll region of a
// tall one) and what the terminal shows, so that little is sent twice.
#include "platform/console/face.h"

#include <algorithm>

#include "common/cp437.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal.h"
#include "platform/console/vt_sequences.h"

namespace face {

namespace {

int TerminalColumns = screen::Columns;
int TerminalRows = 0;  // 0: as many as the model

// Where the terminal's cursor is, in model coordinates, when Known. Moves
// the terminal makes by itself (a glyph in its last column) make it
// unknown; the next drawing then positions it.
bool Known = false;
int CursorColumn = 1;
int CursorRow = 1;
// A row that a one-row scroll left blank on the terminal while the model
// keeps its old content there; drawn only if nothing blanks it first,
// which the viewer always does on the next call.
int StaleRow = 0;
// Since a clrscr (or a redraw) the terminal shows exactly the model (but
// StaleRow), so a cell that already holds what is to be drawn is left
// alone. Before that, rows hold whatever the shell left there.
bool ScreenKnown = false;

int ShownColumns() {
    return std::min(TerminalColumns, screen::Columns);
}

int ShownRows() {
    return TerminalRows > 0 ? std::min(TerminalRows, screen::Rows()) : screen::Rows();
}

// Model rows above the terminal's top row: a short terminal shows the bottom.
int HiddenRows() {
    return screen::Rows() - ShownRows();
}

bool Taller() {
    return TerminalRows > screen::Rows();
}

bool Shown(int x, int y) {
    return x >= 1 && x <= ShownColumns() && y > HiddenRows() && y <= screen::Rows();
}

void Known_(int x, int y) {
    Known = true;
    CursorColumn = x;
    CursorRow = y;
}

std::string MoveTo(int x, int y) {
    Known_(x, y);
    return vt::CursorTo(x, y - HiddenRows());
}

// The cheapest move there: a carriage return or a backspace where they
// reach it.
void GoTo(int x, int y) {
    if (Known && CursorRow == y) {
        if (CursorColumn == x) return;
        if (x == 1 || x == CursorColumn - 1) {
            term::Append(x == 1 ? "\r" : "\b");
            CursorColumn = x;
            return;
        }
    }
    term::Append(MoveTo(x, y));
}

// Setting a scroll region homes the cursor.
std::string HomeRegion() {
    Known_(1, HiddenRows() + 1);
    return Taller() ? vt::ScrollRegion(1, screen::Rows()) : vt::ResetScrollRegion;
}

void Draw(int x, int y, unsigned char ch, unsigned char attribute) {
    GoTo(x, y);
    term::UseAttribute(attribute);
    term::Append(cp437::Glyph(ch));
    // In its last column the terminal's cursor stays put (autowrap is off);
    // in column 80 of a wider one it moved on where the model wrapped.
    if (x < ShownColumns())
        ++CursorColumn;
    else
        Known = false;
}

bool AlreadyShown(int x, int y, unsigned char ch, unsigned char attribute) {
    if (!ScreenKnown || y == StaleRow) return false;
    screen::Cell cell = screen::At(x, y);
    return cell.ch == ch && cell.attr == attribute;
}

void RepaintStaleRow() {
    if (StaleRow == 0) return;
    int row = StaleRow;
    StaleRow = 0;
    Repaint(1, screen::Columns, row);
}

}  // namespace

void Reset() {
    TerminalColumns = screen::Columns;
    TerminalRows = 0;
    Forget();
}

void Fit(int columns, int rows) {
    TerminalColumns = columns > 0 ? columns : screen::Columns;
    TerminalRows = std::max(rows, 0);
    Forget();
}

void Forget() {
    Known = false;
    StaleRow = 0;
    ScreenKnown = false;
}

void Glyph(int x, int y, unsigned char ch, unsigned char attribute) {
    if (!Shown(x, y) || AlreadyShown(x, y, ch, attribute)) return;
    if (y == StaleRow) RepaintStaleRow();
    Draw(x, y, ch, attribute);
}

// The bottom row always shows; the terminal scrolls with it.
void ScrollUp(unsigned char fill) {
    RepaintStaleRow();
    int bottom = screen::Rows();
    if (!Known || CursorRow != bottom) term::Append(MoveTo(1, bottom));
    term::UseAttribute(fill);
    term::Append(vt::Index);
}

void Clear(unsigned char attribute) {
    term::UseAttribute(attribute);
    term::Append(vt::EraseScreen);
    term::Append(vt::CursorHome);
    Known_(1, HiddenRows() + 1);
    StaleRow = 0;
    ScreenKnown = true;
}

void ClearToEndOfRow(int x, int y, unsigned char attribute) {
    bool blankAlready = ScreenKnown && y != StaleRow;
    for (int column = x; blankAlready && column <= screen::Columns; ++column)
        blankAlready = AlreadyShown(column, y, ' ', attribute);
    if (blankAlready) return;
    // From column 1 the whole stale row is blanked: no need to draw it first.
    if (y == StaleRow && x == 1) StaleRow = 0;
    RepaintStaleRow();
    if (!Shown(x, y)) return;
    GoTo(x, y);
    term::UseAttribute(attribute);
    term::Append(vt::EraseToEndOfRow);
}

void BeforeMove() {
    RepaintStaleRow();
}

void Repaint(int left, int right, int y) {
    for (int x = left; x <= right; ++x) {
        if (!Shown(x, y)) continue;
        screen::Cell cell = screen::At(x, y);
        Draw(x, y, cell.ch, cell.attr);
    }
}

// A region whose top row is hidden cannot be scrolled in the terminal: its
// rows are drawn again instead.
void ScrollBlock(int top, int bottom, int destTop) {
    bool up = destTop < top;
    int regionTop = up ? destTop : top;
    int regionBottom = up ? bottom : bottom + 1;
    if (!Shown(1, regionTop)) {
        for (int y = regionTop; y <= regionBottom; ++y) Repaint(1, screen::Columns, y);
        return;
    }
    int hidden = HiddenRows();
    term::Append(vt::ScrollRegion(regionTop - hidden, regionBottom - hidden));
    term::Append(MoveTo(1, up ? regionBottom : regionTop));
    term::Append(up ? vt::Index : vt::ReverseIndex);
    term::Append(HomeRegion());
    StaleRow = up ? bottom : top;
}

void Settle() {
    RepaintStaleRow();
    int x = std::min(screen::CursorX(), ShownColumns());
    int y = screen::CursorY();
    if (Shown(x, y)) GoTo(x, y);
}

std::string Start() {
    std::string out = vt::AutowrapOff;
    if (Taller()) out += HomeRegion();
    return out;
}

std::string Redraw() {
    std::string out = vt::AutowrapOff;
    out += vt::ResetScrollRegion;
    out += vt::DefaultAttributes;
    out += vt::EraseScreen;
    for (int y = HiddenRows() + 1; y <= screen::Rows(); ++y) {
        out += vt::CursorTo(1, y - HiddenRows());
        int drawn = -1;
        for (int x = 1; x <= ShownColumns(); ++x) {
            screen::Cell cell = screen::At(x, y);
            if (cell.attr != drawn) out += vt::SgrFor(cell.attr);
            drawn = cell.attr;
            out += cp437::Glyph(cell.ch);
        }
    }
    out += vt::DefaultAttributes;
    out += HomeRegion();
    StaleRow = 0;
    ScreenKnown = true;
    int x = std::min(screen::CursorX(), ShownColumns());
    int y = screen::CursorY();
    if (Shown(x, y)) out += MoveTo(x, y);
    out += screen::CursorVisible() ? vt::ShowCursor : vt::HideCursor;
    return out;
}

}  // namespace face
