// The 80 x Rows() cells, the cursor and the current attribute. This is what
// tests read, and what the terminal is kept equal to in a real run.
#include "platform/console/screen_model.h"

#include <algorithm>

namespace screen {

namespace {

int ModelRows = 25;
std::vector<Cell> Cells(Columns * 25, Cell{' ', NormalAttribute});
int CurX = 1;
int CurY = 1;
bool Visible = true;
unsigned char Attribute = NormalAttribute;

Cell& CellAt(int x, int y) {
    return Cells[static_cast<size_t>((y - 1) * Columns + (x - 1))];
}

void BlankRow(int y, unsigned char attribute) {
    for (int x = 1; x <= Columns; ++x) CellAt(x, y) = Cell{' ', attribute};
}

void ScrollUp(unsigned char fillAttribute) {
    std::copy(Cells.begin() + Columns, Cells.end(), Cells.begin());
    BlankRow(ModelRows, fillAttribute);
}

}  // namespace

int KeptRows(long rows) {
    return static_cast<int>(std::clamp(rows, long{MinRows}, long{MaxRows}));
}

void ModelReset(int rows, int x, int y) {
    ModelRows = KeptRows(rows);
    Cells.assign(static_cast<size_t>(Columns * ModelRows), Cell{' ', NormalAttribute});
    CurX = std::clamp(x, 1, Columns);
    CurY = std::clamp(y, 1, ModelRows);
    Visible = true;
    Attribute = NormalAttribute;
}

int Rows() {
    return ModelRows;
}

bool InsideScreen(int x, int y) {
    return x >= 1 && x <= Columns && y >= 1 && y <= ModelRows;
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
    return CurX;
}
int CursorY() {
    return CurY;
}
bool CursorVisible() {
    return Visible;
}
void SetCursorVisible(bool visible) {
    Visible = visible;
}
unsigned char CurrentAttribute() {
    return Attribute;
}
void SetCurrentAttribute(unsigned char attribute) {
    Attribute = attribute;
}

bool ModelLineDown(unsigned char fillAttribute) {
    if (CurY < ModelRows) {
        ++CurY;
        return false;
    }
    ScrollUp(fillAttribute);
    return true;
}

bool ModelPutGlyph(unsigned char ch, unsigned char attribute, unsigned char fillAttribute) {
    CellAt(CurX, CurY) = Cell{ch, attribute};
    if (CurX < Columns) {
        ++CurX;
        return false;
    }
    // The PC wraps at once: the cursor never rests behind column 80.
    CurX = 1;
    ModelLineDown(fillAttribute);
    return true;
}

void ModelCarriageReturn() {
    CurX = 1;
}

void ModelBackspace() {
    if (CurX > 1) --CurX;
}

// A tab moves to the next stop of eight without touching cells, and like a
// terminal's it stops at the last column.
void ModelTab() {
    CurX = std::min((CurX - 1) / 8 * 8 + 9, Columns);
}

void ModelGoto(int x, int y) {
    CurX = x;
    CurY = y;
}

void ModelClear(unsigned char attribute) {
    std::fill(Cells.begin(), Cells.end(), Cell{' ', attribute});
    CurX = 1;
    CurY = 1;
}

void ModelClearToEndOfRow(unsigned char attribute) {
    for (int x = CurX; x <= Columns; ++x) CellAt(x, CurY) = Cell{' ', attribute};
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
