// The 80 x Rows() cells, the cursor and the current attribute. This is what
// tests read, and what the terminal is kept equal to in a real run.
#include "platform/console/screen_model.h"

#include <algorithm>

#include "platform/console/console_state.h"

namespace screen {

namespace {

console::ModelState& State() {
    return console::TheConsole.model;
}

Cell& CellAt(int x, int y) {
    return State().cells[static_cast<size_t>((y - 1) * Columns + (x - 1))];
}

void BlankRow(int y, unsigned char attribute) {
    for (int x = 1; x <= Columns; ++x) CellAt(x, y) = Cell{' ', attribute};
}

void ScrollUp(unsigned char fillAttribute) {
    std::copy(State().cells.begin() + Columns, State().cells.end(), State().cells.begin());
    BlankRow(State().rows, fillAttribute);
}

}  // namespace

int KeptRows(long rows) {
    return static_cast<int>(std::clamp(rows, long{MinRows}, long{MaxRows}));
}

void ModelReset(int rows, int x, int y) {
    State().rows = KeptRows(rows);
    State().cells.assign(static_cast<size_t>(Columns * State().rows), Cell{' ', NormalAttribute});
    State().cursorX = std::clamp(x, 1, Columns);
    State().cursorY = std::clamp(y, 1, State().rows);
    State().cursorVisible = true;
    State().attribute = NormalAttribute;
}

void ModelResize(int rows) {
    console::ModelState& state = State();
    int kept = KeptRows(rows);
    if (kept == state.rows) return;
    std::vector<Cell> cells(static_cast<size_t>(Columns * kept), Cell{' ', NormalAttribute});
    int dropped = std::max(state.rows - kept, 0);
    int copied = std::min(state.rows, kept);
    std::copy(state.cells.begin() + dropped * Columns,
              state.cells.begin() + (dropped + copied) * Columns, cells.begin());
    state.cells = std::move(cells);
    state.rows = kept;
    state.cursorY = std::clamp(state.cursorY - dropped, 1, kept);
}

int Rows() {
    return State().rows;
}

bool InsideScreen(int x, int y) {
    return x >= 1 && x <= Columns && y >= 1 && y <= State().rows;
}

Cell At(int x, int y) {
    return InsideScreen(x, y) ? CellAt(x, y) : Cell{' ', NormalAttribute};
}

std::string RowText(int y) {
    std::string text;
    for (int x = 1; x <= Columns; ++x) text += static_cast<char>(At(x, y).ch);
    return text;
}

int CursorX() {
    return State().cursorX;
}
int CursorY() {
    return State().cursorY;
}
bool CursorVisible() {
    return State().cursorVisible;
}
void SetCursorVisible(bool visible) {
    State().cursorVisible = visible;
}
unsigned char CurrentAttribute() {
    return State().attribute;
}
void SetCurrentAttribute(unsigned char attribute) {
    State().attribute = attribute;
}

bool ModelLineDown(unsigned char fillAttribute) {
    if (State().cursorY < State().rows) {
        ++State().cursorY;
        return false;
    }
    ScrollUp(fillAttribute);
    return true;
}

bool ModelPutGlyph(unsigned char ch, unsigned char attribute, unsigned char fillAttribute) {
    CellAt(State().cursorX, State().cursorY) = Cell{ch, attribute};
    if (State().cursorX < Columns) {
        ++State().cursorX;
        return false;
    }
    // The PC wraps at once: the cursor never rests behind column 80.
    State().cursorX = 1;
    ModelLineDown(fillAttribute);
    return true;
}

void ModelCarriageReturn() {
    State().cursorX = 1;
}

void ModelBackspace() {
    if (State().cursorX > 1) --State().cursorX;
}

// A tab moves to the next stop of eight without touching cells, and like a
// terminal's it stops at the last column.
void ModelTab() {
    State().cursorX = std::min((State().cursorX - 1) / 8 * 8 + 9, Columns);
}

void ModelGoto(int x, int y) {
    State().cursorX = x;
    State().cursorY = y;
}

void ModelClear(unsigned char attribute) {
    std::fill(State().cells.begin(), State().cells.end(), Cell{' ', attribute});
    State().cursorX = 1;
    State().cursorY = 1;
}

void ModelClearToEndOfRow(unsigned char attribute) {
    for (int x = State().cursorX; x <= Columns; ++x)
        CellAt(x, State().cursorY) = Cell{' ', attribute};
}

// Through a copy of the source, so that an overlapping move in either
// direction reads cells before they are overwritten.
void ModelMove(int left, int top, int right, int bottom, int destLeft, int destTop) {
    std::vector<Cell> block;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) block.push_back(CellAt(x, y));
    size_t i = 0;
    for (int y = destTop; y <= destTop + (bottom - top); ++y)
        for (int x = destLeft; x <= destLeft + (right - left); ++x) CellAt(x, y) = block[i++];
}

}  // namespace screen
