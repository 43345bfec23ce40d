// A small terminal for tests: it plays the bytes the console sends (the
// sequences of vt_sequences.h, UTF-8 glyphs, CR, LF, BS) on a grid of any
// size, with autowrap off as the console sets it, so that what a terminal
// of that size would show can be compared with the screen model.
#pragma once

#include <string>
#include <vector>

namespace testvt {

struct Terminal {
    int columns;
    int rows;
    std::vector<std::vector<std::string>> glyphs;  // [row][column], from 0
    int x = 1, y = 1;                              // cursor, from 1
    bool cursorVisible = true;
    bool autowrap = true;
    int top = 1, bottom = 0;  // scroll region; bottom 0: the last row

    Terminal(int columns, int rows);
    // Plays `bytes` (a pending wrap as xterm keeps it when autowrap is on).
    void Play(const std::string& bytes);
    // Row y (from 1) as text, trailing blanks dropped.
    std::string Row(int y) const;

  private:
    bool wrapPending = false;
    int Bottom() const { return bottom > 0 ? bottom : rows; }
    void Put(const std::string& glyph);
    void Index();
    void ReverseIndex();
    void Control(const std::string& parameters, char final);
};

}  // namespace testvt
