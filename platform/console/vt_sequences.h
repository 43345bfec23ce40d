// Every terminal control sequence the console sends, named once here.
#pragma once

#include <string>

namespace vt {

// BEL: the terminal's bell, for the DOS bell byte.
inline constexpr const char* Bell = "\a";
// CR / BS: cursor to column 1 / one column left, in its row: cheaper than
// a full cursor move when the cursor is close.
inline constexpr const char* CarriageReturn = "\r";
inline constexpr const char* Backspace = "\b";
// CR LF: column 1 of the next row, whether or not the tty's output
// processing would turn a lone LF into both.
inline constexpr const char* NewRow = "\r\n";
// ESC D (index): cursor one row down in the same column, scrolling the
// screen (or the scroll region) up at its bottom row. A raw "\n" would not
// do: the tty's output processing turns it into CR LF.
inline constexpr const char* Index = "\033D";
// ESC [M / ESC [L: delete / insert a row at the cursor's, the rows below
// it in the scroll region moving up / down. Unlike an index at the
// region's bottom, which tmux copies into its scrollback whatever the
// region, a deleted row is simply gone.
inline constexpr const char* DeleteRow = "\x1b[M";
inline constexpr const char* InsertRow = "\x1b[L";
// ESC [H: cursor to the top-left corner.
inline constexpr const char* CursorHome = "\x1b[H";
// ESC [K: erase from the cursor to the end of its row.
inline constexpr const char* EraseToEndOfRow = "\x1b[K";
// ESC [?25l / ESC [?25h: hide / show the cursor.
inline constexpr const char* HideCursor = "\x1b[?25l";
inline constexpr const char* ShowCursor = "\x1b[?25h";
// ESC [r: scroll region back to the whole screen (moves the cursor home).
inline constexpr const char* ResetScrollRegion = "\x1b[r";
// ESC [0m: the terminal's default colours, no blink.
inline constexpr const char* DefaultAttributes = "\x1b[0m";
// ESC [?7l: autowrap off while a program runs, so that a terminal narrower
// than the model never wraps a row; a glyph in its last column leaves the
// cursor there. The reset below turns it back on.
inline constexpr const char* AutowrapOff = "\x1b[?7l";
// ESC [6n: ask the terminal where the cursor is; it answers ESC [row;colR.
inline constexpr const char* AskCursorPosition = "\x1b[6n";
// OSC 11 ? ST: ask the terminal's background colour; it answers
// OSC 11 ; rgb:RRRR/GGGG/BBBB ending in BEL or ST, or says nothing. Sent
// just before the cursor question, whose answer then ends the wait.
inline constexpr const char* AskBackground = "\x1b]11;?\x1b\\";
// OSC 12 ? ST: ask the terminal's cursor colour, answered as OSC 11 is.
// Sent first: a multiplexer that passes both on to the outer terminal gets
// both answers back in order, the background's last.
inline constexpr const char* AskCursorColour = "\x1b]12;?\x1b\\";
// ESC 7 / ESC 8: save / restore the cursor's place, around the width probe.
inline constexpr const char* SaveCursor = "\0337";
inline constexpr const char* RestoreCursor = "\0338";
// What leaves the terminal usable however a program ended: whole-screen
// scroll region, default colours, autowrap, a visible cursor. It never
// clears, and it saves and restores the cursor around the region reset,
// which homes it.
inline constexpr const char* Reset = "\0337\033[r\0338\033[0m\033[?7h\033[?25h";

// The SGR that draws a DOS attribute. Light grey on black, the normal
// attribute, is the terminal's default colours so that text reads well on
// light and dark themes alike; for the same reason a black background is the
// default background, and white on black (titles, highlighted names) is the
// default foreground in bold: bright white would vanish on a white theme.
// `explicitColours` (a light background): every colour given, black and
// light grey included (40, 37, 97 for white), so the DOS screen shows as
// it was instead of in a light theme's defaults.
std::string SgrFor(unsigned char attribute, bool explicitColours = false);
// The SGR for a user who asked for no colour (NO_COLOR): the terminal's
// default colours for every attribute, white still in bold and blink still
// blinking, which are no colours and keep what stands out standing out.
std::string SgrWithoutColour(unsigned char attribute);
// ESC [nX: erase n cells from the cursor on, in the current background,
// the cursor staying put. Unlike ESC [K it stops there: a forced background
// reaches no further than the screen's 80 columns.
std::string EraseCells(int count);
// OSC 12 ; colour ST: the cursor drawn in `colour` (an X colour name such
// as rgb:0/0/0, the form a terminal answers OSC 12 ? with).
std::string CursorColour(const std::string& colour);
// ESC [row;colH: cursor to column x, row y (from 1).
std::string CursorTo(int x, int y);
// ESC [top;bottomr: scrolling confined to rows top..bottom.
std::string ScrollRegion(int top, int bottom);

// The ANSI colour number (0..7, or 60..67 for bright) of a DOS colour 0..15.
int AnsiColour(int dosColour);

}  // namespace vt
