// The screen model's operations: what each console effect does to the cells
// and the cursor, with no terminal involved. The console (console.cpp) calls
// these first and then tells the terminal the same.
#pragma once

#include <vector>

#include "platform/console/screen.h"

namespace screen {

constexpr unsigned char NormalAttribute = 7;  // light grey on black

// However tall a terminal or a LINES value claims to be, the model stays
// within these rows: the programs keep row counts in 16 bits, and a wild
// height must neither overflow them nor cost gigabytes of cells.
constexpr int MinRows = 3;
constexpr int MaxRows = 1000;
int KeptRows(long rows);

// A blank model of `rows` rows (kept within MinRows..MaxRows) in the normal
// attribute, cursor at (x, y).
void ModelReset(int rows, int x, int y);
// The terminal's new height (kept within MinRows..MaxRows): a shorter model
// keeps its bottom rows, the cursor staying on its text; a taller one gains
// blank rows at the bottom.
void ModelResize(int rows);

unsigned char CurrentAttribute();
void SetCurrentAttribute(unsigned char attribute);
void SetCursorVisible(bool visible);

// Writes one glyph at the cursor and advances it. True when the glyph took
// column 80, so that the cursor wrapped to the next row (scrolling at the
// bottom, the new row blank in `fillAttribute`).
bool ModelPutGlyph(unsigned char ch, unsigned char attribute, unsigned char fillAttribute);
// One row down; at the bottom the screen scrolls up instead. True when it
// scrolled.
bool ModelLineDown(unsigned char fillAttribute);
void ModelCarriageReturn();
void ModelBackspace();
void ModelTab();
void ModelGoto(int x, int y);
void ModelClear(unsigned char attribute);
void ModelClearToEndOfRow(unsigned char attribute);
void ModelMove(int left, int top, int right, int bottom, int destLeft, int destTop);

bool InsideScreen(int x, int y);

}  // namespace screen
