// The PC text console as both programs see it: an 80-column screen of
// ScreenHeight() rows, one current attribute, a cursor, and standard output
// that lands at that cursor when it is the same terminal.
//
// Every operation updates the screen model (screen.h) first; in a real run the
// same effect is then sent to the controlling terminal, so the terminal shows
// what the model holds. Text bytes are code page 437: each shows its glyph,
// only "\r", "\n", "\b" and "\a" act as controls.
#pragma once

#include <string_view>

namespace dos {

struct text_info {
    int screenwidth;          // always 80
    int screenheight;         // rows of the screen
    unsigned char attribute;  // current attribute: fg bits 0-3, bg 4-6, blink 7
    int curx;                 // cursor column, from 1
    int cury;                 // cursor row, from 1
};

void gettextinfo(text_info* info);
void textattr(int attribute);
// Foreground c & 15, blink c & 128; the background is kept.
void textcolor(int color);

int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void cputs(const char* text);
void putch(int c);
// Writes `c` as its code page 437 glyph even where putch would act on it:
// for bytes that are data (a stored extension, a typed key), which must
// show, never move the cursor or ring.
void putglyph(int c);
// Text that came from data (a typed path, an argument): every byte shows its
// glyph, "\r", "\n", "\b" and "\a" included, so none acts as a control.
void cputs_glyphs(const char* text);

// Console output is queued and reaches the terminal when a key is awaited or
// the program ends; this sends it now, for text that must show while the
// program works (a progress counter).
void FlushConsole();

void gotoxy(int x, int y);
// Blanks the screen in the current attribute; cursor to (1, 1).
void clrscr();
// Blanks the cursor's row from the cursor to column 80; the cursor stays.
void clreol();
// Copies the rectangle (left, top)-(right, bottom) so that its top-left corner
// lands on (destLeft, destTop); overlapping moves are allowed.
void movetext(int left, int top, int right, int bottom, int destLeft, int destTop);
// 0 hides the cursor, 2 shows the normal one.
void setcursor(int kind);

// Standard output (file descriptor 1). When it is the console's terminal its
// text also lands at the cursor ("\n" to column 1 of the next row), in order
// with console output.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void puts_stdout(const char* text);
// Standard output's counterpart of cputs_glyphs: no byte acts, a tab
// included.
void puts_stdout_glyphs(const char* text);
// Written at once, and a failure to write it is forgotten: what it carries
// (a bell) is worth neither ending a program nor its exit status.
void puts_stdout_unchecked(const char* text);
// Text already in UTF-8 (a host name made safe to show), written as it is
// where standard output is not the console; on the console each character
// shows as its code page 437 glyph, "_" for one the code page lacks.
void puts_stdout_utf8(std::string_view text);
// Standard output is the console's own terminal, where its text lands at the
// cursor; false for a pipe, a file, another terminal or a background run.
bool StdoutIsScreen();

}  // namespace dos
