// The process-wide state that signal handlers read (the modes saved at the
// start, the terminal to reset, the notes of a resize or a resume) and the
// handlers themselves. Everything here that a handler touches is
// async-signal-safe: flags, descriptors, saved modes, writes of constant
// bytes; no drawing, no allocation.
#pragma once

#include <termios.h>

#include <cstddef>

namespace signals {

// The descriptor the handlers write the reset sequence to; -1: none.
void UseTerminal(int fd);
// The modes found at the start: what every ending sets back on
// standard input.
void SaveModes(const struct termios& modes);
void ForgetSavedModes();
bool HaveSavedModes();
const struct termios& SavedModes();

// The terminal input opened for the cursor answer and its modes before it
// went raw, for a handler to set back; Forget when it is closed.
void KeepAnswerInput(int fd, const struct termios& modes);
void ForgetAnswerInput();
// Puts the answer input's modes back (the normal way, not from a handler).
void RestoreAnswerInput();

// The sequence that gives the terminal its own cursor colour back, where the
// run changed it; an ending and a stop write it after the reset. Longer
// than a colour answer can be: ignored.
void KeepCursorGiveBack(const char* sequence, size_t length);

// Whether the terminal's cursor was left away from column 1: then an
// ending writes a line end so that the shell's prompt starts a row.
void NoteAwayFromColumnOne(bool away);
bool AwayFromColumnOne();

// A restore is due at the next ending (StartRun), or done (MarkRestored).
void StartRun();
void MarkRestored();
bool Restored();

// What the handlers note for the console to act on at its next flush or key
// wait.
void NoteResize();
void NoteResume();
bool ResizePending();
bool ResumePending();
// How many times the program was continued (SIGCONT) since it started.
long Continues();
void ClearPending();

// The program set its modes on the terminal or drew on it: from now on an
// ending or a stop gives it back.
void NoteTerminalTaken();
// The terminal as the shell wants it: the answer input's and standard
// input's saved modes, the reset sequence, a line end when a row was left
// unfinished; nothing when it was given back since it was last taken. What
// an ending and a stop both do; async-signal-safe, and never stopped by
// SIGTTOU in the background.
void ResetTerminal();
// The first half of Ctrl-Z, before the stop: the reset, unless the program
// has already restored. The handler then stops; after fg a resume is noted.
void LeaveForStop();
// What a terminating signal does before the program ends: the reset,
// unless the program has already restored, with no more than a moment's
// wait for a terminal whose output is stopped.
void LeaveForEnd();

// Installs the handlers (once) and runs `restore` at exit.
void InstallHandlers(void (*restore)());

}  // namespace signals
