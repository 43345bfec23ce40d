// The tool's full screen: title, colour legend, the 24 slot lines, the menu,
// and the line input that every prompt reads through.
#pragma once

// Every caller's line buffer: 99 typed characters and the zero.
constexpr int LineSize = 100;

// Title, heading and colour legend; drawn once, after the screen is cleared.
void DrawHeading();
// The 24 slot lines in their colours, written over the previous pass's.
void DrawSlots();
// "Menu", its three items and the choice prompt on row 23, rest of row cleared.
void DrawMenu();

// "KOVA.EXE is read-only: changes cannot be saved" on the bottom row, for a
// lister's file that a save could not open; drawn once, before any edit.
void DrawReadOnlyNotice();

// Reads keys until Enter into `b` (LineSize bytes), echoing them; Backspace
// erases. Keys past the buffer's room are ignored, and so are arrow, function
// and other extended keys. At the end of input, and at Ctrl-C, which says
// "nothing saved" on standard error, the tool ends without saving (status 1).
void GetLine(char* b);
