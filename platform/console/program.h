// How a program ends: every defined exit goes through ProgramExit, which
// unwinds to RunProgram so that the terminal is restored on the way out.
#pragma once

namespace dos {

struct ProgramEnd {
    int status;
};

// Ends the program with `status`: throws ProgramEnd, caught by RunProgram
// (or by a test).
[[noreturn]] void ProgramExit(int status);

// Sets up the console and keyboard for a real run, calls `body`, and restores
// the terminal however the body ends. Returns the exit status.
int RunProgram(int argc, char** argv, int (*body)(int, char**));

}  // namespace dos
