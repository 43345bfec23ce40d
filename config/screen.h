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

// Reads keys until Enter into `b` (LineSize bytes), echoing them; Backspace
// erases. Keys past the buffer's room are ignored. At the end of input the
// tool gives up without saving (status 1).
void GetLine(char* b);
