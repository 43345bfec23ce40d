// The listing after reading: the lines with a pause after each screenful,
// or the scrolling viewer (viewer.h) when it is on.
#pragma once

// The whole listing after reading: "No Files Found.", the viewer, or the
// lines from top to bottom with a pause after each screenful.
void ShowListing();

// ScreenRows for a screen `screenheight` rows tall, kept within 16 bits
// so that no height can make the row count wrap.
void SetScreenRows(int screenheight);

// Pauses when the line counter has reached a screenful; ends the program
// with status 0 on Q, q, Ctrl-C or the end of input.
void CheckPause(int* counter);
