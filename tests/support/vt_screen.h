// A small terminal for tests: it plays the bytes the console sends (the
// sequences of vt_sequences.h, UTF-8 glyphs, CR, LF, BS) on a grid of any
// size, keeping each cell's background, with autowrap off as the console sets it, so that what a
// terminal of that size would show can be compared with the screen model.
#pragma once

#include <string>
#include <vector>

namespace testvt {

struct Terminal {
    // A glyph and the background it was drawn or blanked on: an SGR colour
    // 0..7 (bright 8..15), or -1 for the terminal's own.
    struct Cell {
        std::string glyph = " ";
        int background = -1;
    };
    int columns;
    int rows;
    std::vector<std::vector<Cell>> cells;  // [row][column], from 0
    int background = -1;                   // what SGR set last
    int x = 1, y = 1;                      // cursor, from 1
    bool cursorVisible = true;
    bool autowrap = true;
    int top = 1, bottom = 0;  // scroll region; bottom 0: the last row

    Terminal(int columns, int rows);
    // Plays `bytes` (a pending wrap as xterm keeps it when autowrap is on).
    void Play(const std::string& bytes);
    // Row y (from 1) as text, trailing blanks dropped.
    std::string Row(int y) const;
    // The background of the cell at (x, y), from 1.
    int Background(int x, int y) const;

  private:
    bool wrapPending = false;
    int Bottom() const { return bottom > 0 ? bottom : rows; }
    void Put(const std::string& glyph);
    void Index();
    void ReverseIndex();
    void Control(const std::string& parameters, char final);
    void Colours(const std::string& parameters);
    // A blank row or cell as erasing makes it: in the background set last,
    // as terminals that erase in the background colour do.
    std::vector<Cell> BlankRow() const;
    Cell Blank() const { return Cell{" ", background}; }
};

}  // namespace testvt
