// The screen model that the console keeps: what the terminal shows, cell by
// cell, readable by the programs' tests.
#pragma once

#include <string>

namespace screen {

constexpr int Columns = 80;

struct Cell {
    unsigned char ch;    // code page 437 byte
    unsigned char attr;  // DOS attribute
};

int Rows();
Cell At(int x, int y);  // column and row from 1
// The 80 CP437 bytes of a row, trailing blanks included.
std::string RowText(int y);
int CursorX();
int CursorY();
bool CursorVisible();

}  // namespace screen
