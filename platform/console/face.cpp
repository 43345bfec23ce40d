// Where the model shows on a terminal of any size (the cut at the right
// edge, the hidden top rows of a short terminal, the scroll region of a
// tall one) and what the terminal shows, so that little is sent twice.
#include "platform/console/face.h"

#include <algorithm>

#include "common/cp437.h"
#include "platform/console/console_state.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal.h"
#include "platform/console/vt_sequences.h"

namespace face {

namespace {

console::FaceState& State() {
    return console::TheConsole.face;
}

int ShownColumns() {
    return std::min(State().terminalColumns, screen::Columns);
}

int ShownRows() {
    return State().terminalRows > 0 ? std::min(State().terminalRows, screen::Rows())
                                    : screen::Rows();
}

// Model rows above the terminal's top row: a short terminal shows the bottom.
int HiddenRows() {
    return screen::Rows() - ShownRows();
}

bool Taller() {
    return State().terminalRows > screen::Rows();
}

bool Shown(int x, int y) {
    return x >= 1 && x <= ShownColumns() && y > HiddenRows() && y <= screen::Rows();
}

void CursorAt(int x, int y) {
    State().cursorKnown = true;
    State().cursorColumn = x;
    State().cursorRow = y;
}

std::string MoveTo(int x, int y) {
    CursorAt(x, y);
    return vt::CursorTo(x, y - HiddenRows());
}

// The cheapest move there: a carriage return or a backspace where they
// reach it.
void GoTo(int x, int y) {
    if (State().cursorKnown && State().cursorRow == y) {
        if (State().cursorColumn == x) return;
        if (x == 1 || x == State().cursorColumn - 1) {
            term::Append(x == 1 ? vt::CarriageReturn : vt::Backspace);
            State().cursorColumn = x;
            return;
        }
    }
    term::Append(MoveTo(x, y));
}

// Setting a scroll region homes the cursor.
std::string HomeRegion() {
    CursorAt(1, HiddenRows() + 1);
    return Taller() ? vt::ScrollRegion(1, screen::Rows()) : vt::ResetScrollRegion;
}

// Blanks row y from column x on in `attribute`: a background of the
// program's own stops at column 80, the terminal's reaches its edge.
void EraseFrom(int x, int y, unsigned char attribute) {
    GoTo(x, y);
    term::UseAttribute(attribute);
    if (term::PaintsBackground(attribute))
        term::Append(vt::EraseCells(ShownColumns() - x + 1));
    else
        term::Append(vt::EraseToEndOfRow);
}

// Owed rows down to row y get their background: something is drawn on
// row y, so the screen reaches that far.
void PaintOwedThrough(int y) {
    int from = State().owedFrom;
    if (from == 0 || y < from) return;
    State().owedFrom = y < screen::Rows() ? y + 1 : 0;
    for (int row = std::max(from, HiddenRows() + 1); row <= y; ++row)
        EraseFrom(1, row, State().owedFill);
}

// Rows from `from` on are blank in `fill` in the model, in the terminal's
// colours on the terminal.
void OweFrom(int from, unsigned char fill) {
    State().owedFrom = from;
    State().owedFill = fill;
}

void Draw(int x, int y, unsigned char ch, unsigned char attribute) {
    PaintOwedThrough(y);
    GoTo(x, y);
    term::UseAttribute(attribute);
    term::Append(term::ShownGlyph(ch));
    // In its last column the terminal's cursor stays put (autowrap is off);
    // in column 80 of a wider one it moved on where the model wrapped.
    if (x < ShownColumns())
        ++State().cursorColumn;
    else
        State().cursorKnown = false;
}

bool AlreadyShown(int x, int y, unsigned char ch, unsigned char attribute) {
    if (!State().screenKnown || y == State().staleRow) return false;
    screen::Cell cell = screen::At(x, y);
    return cell.ch == ch && cell.attr == attribute;
}

void RepaintStaleRow() {
    if (State().staleRow == 0) return;
    int row = State().staleRow;
    State().staleRow = 0;
    Repaint(1, screen::Columns, row);
}

}  // namespace

void Reset() {
    State().scrolledAway = false;
    State().terminalColumns = screen::Columns;
    State().terminalRows = 0;
    Forget();
}

void Fit(int columns, int rows) {
    State().terminalColumns = columns > 0 ? columns : screen::Columns;
    State().terminalRows = std::max(rows, 0);
    Forget();
}

void Forget() {
    State().owedFrom = 0;
    State().cursorKnown = false;
    State().staleRow = 0;
    State().screenKnown = false;
}

void Glyph(int x, int y, unsigned char ch, unsigned char attribute) {
    if (!Shown(x, y) || AlreadyShown(x, y, ch, attribute)) return;
    if (y == State().staleRow) RepaintStaleRow();
    Draw(x, y, ch, attribute);
}

// The bottom row always shows; the terminal scrolls with it. The model has
// scrolled already, so a row still owed cannot be drawn from it in its old
// place: it went up one row on both, and is owed there (or gone, off the
// top). A row blank in a background of the program's own comes in in the
// terminal's colours, that background owed; what scrolls up is the
// screen's, and is painted first.
void ScrollUp(unsigned char fill) {
    PaintOwedThrough(screen::Rows());
    int bottom = screen::Rows();
    if (!State().cursorKnown || State().cursorRow != bottom) term::Append(MoveTo(1, bottom));
    bool owed = term::PaintsBackground(fill);
    if (owed)
        term::UseDefaultColours();
    else
        term::UseAttribute(fill);
    term::Append(vt::Index);
    if (State().staleRow > 0) --State().staleRow;
    if (owed) OweFrom(bottom, fill);
}

// The run's first clear keeps what the terminal showed, as `clear` does:
// every row it shows goes up into its scrollback, line ends at its bottom
// row in its own colours, before anything is drawn.
void ScrollAway() {
    State().scrolledAway = true;
    int rows = State().terminalRows > 0 ? State().terminalRows : screen::Rows();
    term::UseDefaultColours();
    term::Append(vt::ResetScrollRegion);
    term::Append(vt::CursorTo(1, rows));
    for (int row = 1; row <= rows; ++row) term::Append(vt::NewRow);
    if (Taller()) term::Append(HomeRegion());
}

// Row by row, never the whole screen at once: tmux and others move a
// cleared screen into their scrollback, and a viewer redrawing its page
// would fill it with copies of its title. A background of the program's
// own is owed, not painted: rows below what the program then draws keep
// the terminal's colours.
void Clear(unsigned char attribute) {
    if (!State().scrolledAway) ScrollAway();
    State().owedFrom = 0;
    State().cursorKnown = false;
    bool owed = term::PaintsBackground(attribute);
    if (owed) term::UseDefaultColours();
    for (int row = HiddenRows() + 1; row <= screen::Rows(); ++row) {
        if (owed) {
            GoTo(1, row);
            term::Append(vt::EraseToEndOfRow);
        } else {
            EraseFrom(1, row, attribute);
        }
    }
    if (owed) OweFrom(1, attribute);
    term::Append(vt::CursorHome);
    CursorAt(1, HiddenRows() + 1);
    State().staleRow = 0;
    State().screenKnown = true;
}

void ClearToEndOfRow(int x, int y, unsigned char attribute) {
    // An owed row blanked from column 1 is painted by the blanking itself.
    bool paintsOwedRow = x == 1 && State().owedFrom != 0 && y >= State().owedFrom;
    PaintOwedThrough(paintsOwedRow ? y - 1 : y);
    if (paintsOwedRow) State().owedFrom = y < screen::Rows() ? y + 1 : 0;
    bool blankAlready = !paintsOwedRow && State().screenKnown && y != State().staleRow;
    for (int column = x; blankAlready && column <= screen::Columns; ++column)
        blankAlready = AlreadyShown(column, y, ' ', attribute);
    if (blankAlready) return;
    // From column 1 the whole stale row is blanked: no need to draw it first.
    if (y == State().staleRow && x == 1) State().staleRow = 0;
    RepaintStaleRow();
    if (!Shown(x, y)) return;
    EraseFrom(x, y, attribute);
}

void BeforeMove() {
    RepaintStaleRow();
    PaintOwedThrough(screen::Rows());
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
    // Rows deleted or inserted at the region's top, never scrolled out of
    // it: a row scrolled out goes into the scrollback of tmux and others.
    // Nor is the region's top the screen's: xterm, urxvt, alacritty and
    // GNU screen keep a row deleted there in their scrollback. The
    // terminal's top row is drawn again instead.
    int hidden = HiddenRows();
    bool keepTop = regionTop - hidden == 1;
    if (keepTop && regionBottom - hidden <= 2) {
        for (int y = regionTop; y <= regionBottom; ++y) Repaint(1, screen::Columns, y);
        return;
    }
    int scrolledTop = keepTop ? regionTop + 1 : regionTop;
    term::Append(vt::ScrollRegion(scrolledTop - hidden, regionBottom - hidden));
    term::Append(MoveTo(1, scrolledTop));
    term::Append(up ? vt::DeleteRow : vt::InsertRow);
    term::Append(HomeRegion());
    State().staleRow = up ? bottom : top;
    // Up: the top row takes the one below it; down: the row below the top
    // came in blank and takes the top's.
    if (keepTop) Repaint(1, screen::Columns, up ? regionTop : regionTop + 1);
}

void Settle(bool forKeys) {
    RepaintStaleRow();
    if (forKeys) PaintOwedThrough(screen::Rows());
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
    // Every row drawn over, not the screen cleared first, which would move
    // it into the scrollback; what lies beyond the model is blanked.
    for (int y = HiddenRows() + 1; y <= screen::Rows(); ++y) {
        out += vt::CursorTo(1, y - HiddenRows());
        int drawn = -1;
        for (int x = 1; x <= ShownColumns(); ++x) {
            screen::Cell cell = screen::At(x, y);
            if (cell.attr != drawn) out += term::SgrFor(cell.attr);
            drawn = cell.attr;
            out += term::ShownGlyph(cell.ch);
        }
        if (State().terminalColumns > ShownColumns()) {
            out += vt::DefaultAttributes;
            out += vt::EraseToEndOfRow;
        }
    }
    out += vt::DefaultAttributes;
    for (int row = ShownRows() + 1; row <= State().terminalRows; ++row) {
        out += vt::CursorTo(1, row);
        out += vt::EraseToEndOfRow;
    }
    out += vt::DefaultAttributes;
    out += HomeRegion();
    State().staleRow = 0;
    State().owedFrom = 0;
    State().screenKnown = true;
    int x = std::min(screen::CursorX(), ShownColumns());
    int y = screen::CursorY();
    if (Shown(x, y)) out += MoveTo(x, y);
    out += screen::CursorVisible() ? vt::ShowCursor : vt::HideCursor;
    return out;
}

}  // namespace face
