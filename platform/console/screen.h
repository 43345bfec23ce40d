// The screen model that the console keeps, and the switches that let tests run
// the real console code without a terminal.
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

// Starts a console with no terminal: a blank model of `rows` rows in attribute
// 7, cursor at (1, 1), standard output captured instead of written.
// `stdoutIsScreen` says whether captured standard output also lands on the
// model, as it does when standard output is the terminal.
void StartForTest(int rows, bool stdoutIsScreen);
// Key bytes that getch will decode, in order; after the last one, the end of
// input.
void ScriptKeys(const std::string& bytes);
// Everything written to standard output since the last call, exactly as it
// would reach file descriptor 1 (code page 437 turned into UTF-8).
std::string TakeStdout();
// Seconds that dos::sleep was asked to wait since StartForTest.
int SleptSeconds();

}  // namespace screen
