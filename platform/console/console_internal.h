// What the console's own files tell each other: starting and resetting the
// parts of the console that live in separate files.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace console {

// Writes out standard output gathered since the last flush.
void FlushStdout();
// After a failed write to standard output: the status the program must end
// with (1, the failure told on standard error once; for a reader that went
// away, quietly, 141). 0 while standard output works.
int StdoutFailureStatus();
// Ends the program (ProgramExit) when standard output has failed.
void EndIfStdoutFailed();

// printf-style formatting, the text handed to `write`; the length, or -1 on
// a bad format.
int FormatAndWrite(void (*write)(std::string_view), const char* format, va_list args);

// Makes the terminal show exactly the model, its cursor included: before a
// key wait or a pause (`forKeys`), and at the end, where rows blank in a
// background of the program's own may stay in the terminal's colours.
void SettleTerminal(bool forKeys = false);
// At the end of a run on a terminal: the cursor past every row that still
// shows something, at the end of the last such row when it is not below
// them already, so that the restore's line end brings the shell's prompt
// and the held messages to an empty row.
void LeaveCursorBelowTheScreen();
// Forgets what the terminal shows (a new start, or a terminal drawn on by
// something else): the next drawing moves the cursor first and skips
// nothing.
void ResetConsoleTerminal();
// One byte of standard output that lands on the screen: on the model and,
// with a terminal, queued for it with the console's own output. A byte that
// does not act as a control shows its glyph.
void LandStdoutByte(unsigned char ch, bool acts, bool tty);

// Real run: terminal, rows, the cursor where the terminal has it, and
// whether standard output lands on the screen. `fullScreen` as for
// term::StartRealRun.
void StartForRealRun(bool fullScreen);

// Standard output.
void ResetStdout(bool landsOnScreen);

// Keyboard: nothing queued, input not ended.
void ResetKeyboard();
// Bytes typed before the keyboard started reading: its first keys.
void KeepTypedKeys(const std::string& bytes);
// Bytes typed on the controlling terminal that the keyboard read but did
// not decode, taken from it: the user's, to give back at the end. None
// when keys come from a pipe or a file.
std::string TakeUnreadTypedKeys();

}  // namespace console
