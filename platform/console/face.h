// The terminal face of the screen model: where each model cell shows on a
// terminal of whatever size, and what the terminal shows as far as the
// console knows. Model rows are always 80 columns; a narrower terminal shows
// each row cut at its right edge (never wrapped: autowrap is off and no
// glyph beyond its width is sent), a wider one the 80 columns at its left; a
// terminal with fewer rows shows the model's bottom rows.
//
// Every function queues its sequences on the terminal (term::Append); none
// changes the model. Coordinates are the model's, from 1. The terminal's
// cursor moves only when something is drawn or the user may look (Settle).
#pragma once

#include <string>

namespace face {

// A fresh face: 80 columns, as many rows as the model, nothing known of what
// the terminal shows.
void Reset();
// The terminal's size; 0 for what it does not say.
void Fit(int columns, int rows);
// Forgets what the terminal shows (something else drew on it).
void Forget();

// The glyph the model is about to put at (x, y) in `attribute`; a cell that
// shows it already is left alone. Call before the model changes.
void Glyph(int x, int y, unsigned char ch, unsigned char attribute);
// The model scrolled up at its bottom row, the new row blank in `fill`.
void ScrollUp(unsigned char fill);
// The screen blanked in `attribute`.
void Clear(unsigned char attribute);
// Row y is about to be blanked from column x in `attribute`. Call before the
// model changes.
void ClearToEndOfRow(int x, int y, unsigned char attribute);
// A block is about to move: a row still owed to the terminal is drawn first.
void BeforeMove();
// Columns left..right of row y drawn again from the model.
void Repaint(int left, int right, int y);
// The whole-width block of rows top..bottom moved by one row to destTop:
// scrolled by the terminal where it shows whole, else drawn again. The row
// the block left is drawn only when something else than a blanking from
// column 1 comes there first.
void ScrollBlock(int top, int bottom, int destTop);
// The terminal shows exactly the model, its cursor where the model's is (or
// as near as a narrow terminal allows): before a key wait, at the end. Rows
// blank in a background of the program's own are still owed at the end, so
// that the shell's prompt comes back in the terminal's colours; before a
// key wait (`forKeys`) the user looks at the screen, and they are painted.
void Settle(bool forKeys);

// What starts a terminal on this face: autowrap off and, on a terminal
// taller than the model, scrolling kept to the model's rows.
std::string Start();
// Every shown row drawn again from the model, the cursor and its
// visibility as the model has them: after a resize or a resume.
std::string Redraw();

}  // namespace face
