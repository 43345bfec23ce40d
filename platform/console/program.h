// How a program ends: every defined exit goes through ProgramExit, which
// unwinds to RunProgram so that the terminal is restored on the way out.
// And how it speaks for itself on standard error.
#pragma once

namespace dos {

struct ProgramEnd {
    int status;
};

// Ends the program with `status`: throws ProgramEnd, caught by RunProgram
// (or by a test).
[[noreturn]] void ProgramExit(int status);

// What a program needs of the terminal. A listing runs anywhere, as plain
// text where there is no screen for it. A full-screen program (the tool)
// also takes the terminal standard input and output share when there is no
// controlling terminal, and refuses one that cannot place its cursor
// unless its keys come from a pipe or a file.
enum class ScreenUse { Listing, FullScreen };

// Sets up the console and keyboard for a real run, calls `body`, and restores
// the terminal however the body ends. Returns the exit status.
int RunProgram(int argc, char** argv, int (*body)(int, char**), ScreenUse use = ScreenUse::Listing);

// Calls `body` and turns every way it can end into an exit status: what it
// returns, the status of a ProgramExit from any depth, or 1 for an exception,
// with a host message when it says what went wrong ("not enough memory" when
// memory ran out, never the exception's name).
int CallBody(int argc, char** argv, int (*body)(int, char**));

// The name host messages begin with: the last component of `argv0`.
// RunProgram sets it; tests that call a program's body directly may too.
void SetProgramName(const char* argv0);

// A message of the host's own (not one of the program's texts) on standard
// error: "<program name>: <text>\n". Console and standard output written so
// far go out first, so the message follows them.
void HostMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace dos
