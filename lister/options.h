#pragma once

// Examines one command-line word: a path (kept in Path, the last one wins) or
// a slash option. Prints nothing when `quiet` is non-zero. 0 to go on, 1 to
// stop (help was asked for, or the option is invalid).
int ParseOption(const char* argument, int quiet);

// Options from the KOVA variable, each letter one quiet option.
void ReadEnvOptions();

// The help screen, on standard output.
void Usage();

// Ends the program: a path that does not fit in Path is refused outright,
// since cutting it could name a different directory.
[[noreturn]] void PathTooLong();

// Upper-cases a..z only; other bytes stay.
void UpperCase(char* text);
