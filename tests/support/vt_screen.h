// A small terminal for tests: it plays the bytes the console sends (the
// sequences of vt_sequences.h, UTF-8 glyphs, CR, LF, BS) on a grid of any
// size, keeping each cell's background, with autowrap off as the console sets it, so that what a
// terminal of that size would show can be compared with the screen model.
#pragma once

#include <string>
#include <vector>

namespace testvt {

// The colours a cell was drawn in, as SGR set them: an ANSI number
// (30..37, 90..97; 40..47, 100..107), or -1 for the terminal's default.
struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
};

struct Terminal {
    int columns;
    int rows;
    std::vector<std::vector<std::string>> glyphs;  // [row][column], from 0
    std::vector<std::vector<Pen>> pens;            // each cell's, as glyphs
    Pen pen;                                       // the one drawing now
    int x = 1, y = 1;                              // cursor, from 1
    bool cursorVisible = true;
    bool autowrap = true;
    int top = 1, bottom = 0;  // scroll region; bottom 0: the last row

    Terminal(int columns, int rows);
    // Plays `bytes` (a pending wrap as xterm keeps it when autowrap is on).
    void Play(const std::string& bytes);
    // Row y (from 1) as text, trailing blanks dropped.
    std::string Row(int y) const;
    // The background of the cell at (x, y), from 1, drawn or blanked on: a
    // colour 0..7 (bright 8..15), or -1 for the terminal's own.
    int Background(int x, int y) const;

  private:
    bool wrapPending = false;
    int Bottom() const { return bottom > 0 ? bottom : rows; }
    void Put(const std::string& glyph);
    void Index();
    void ReverseIndex();
    void Control(const std::string& parameters, char final);
    void Select(const std::string& parameters);
    // Erased cells take the background being drawn in, as xterm erases.
    Pen Erased() const { return Pen{-1, pen.bg, false, false}; }
    void ClearRow(int row);
    void EraseCells(int from, int to);  // on the cursor's row, from 1
};

}  // namespace testvt
