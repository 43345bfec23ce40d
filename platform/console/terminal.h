// Low-level terminal handling: the controlling terminal's output buffer,
// its size and cursor query, raw key mode, and the one restore that every
// way out of a program goes through.
#pragma once

#include <string>

namespace term {

// Takes the host's controlling terminal (if any) for console output and
// forgets output not yet written; the terminal modes are left alone.
void Open();
// A real run: Open, save the terminal modes once and install the restore at
// exit and on the terminating signals. In the background (not the
// terminal's foreground process group) the terminal is left alone: no
// console output, no mode change, no query.
void StartRealRun();
// The run started in the background: a terminal on standard input is not
// ours to read.
bool InBackground();
// True when console output reaches a terminal.
bool HasTty();
// Queues console output; written with one write() per Flush.
void Append(const std::string& bytes);
void Flush();
// Queues the SGR for `attribute` unless the terminal already draws in it.
void UseAttribute(unsigned char attribute);

// Rows of the controlling terminal; with none, LINES; else 25. Kept within
// the model's MinRows..MaxRows.
int ScreenRowsFromHost();
// The terminal's cursor (column, row from 1), asked with a short timeout.
bool AskCursor(int& x, int& y);
// Standard output is the very terminal the console writes to.
bool StdoutIsConsoleTty();

// Raw key reading on standard input when it is a terminal (no echo, no line
// editing, Ctrl-C a key); off puts the saved modes back.
void KeyMode(bool raw);

// Flushes, puts back the saved modes and writes the reset sequence, and a
// line end when the cursor is not in column 1. Safe to call more than once;
// the second call does nothing.
void Restore();

}  // namespace term
