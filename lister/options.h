// The lister's options: one table gives each option letter its effect and its
// help line, and the command line, the KOVA variable and the help screen all
// read it.
#pragma once

// Both phases of option reading: every argument, first to last, then the
// KOVA variable only when the command line accepted no option; last, when
// standard output is not the console's terminal, plain text straight
// through (as /t /p, and no viewer). 0 to go on
// with the listing, 1 to stop (help was shown or an option was invalid);
// what the arguments before the stop did stands.
int ReadOptions(int argc, char** argv);

// Examines one command-line word: a path (kept in Path, the last one wins) or
// a slash option. Prints nothing when `quiet` is non-zero. 0 to go on, 1 to
// stop (help was asked for, or the option is invalid).
int ParseOption(const char* argument, int quiet);

// Options from the KOVA variable, each letter one quiet option.
void ReadEnvOptions();

// The help screen, on standard output.
void Usage();

// True when an argument that begins with "/" is an absolute host path
// rather than an option: "/" alone (the root), or one longer than 3
// characters that names an existing host entry, holds a second "/" with an
// existing host directory before its last one, holds a second "/" after a
// first component of three characters or more, or whose first component
// names an entry of the root directory.
bool IsHostPathArgument(const char* argument);

// Ends the program: a path that does not fit in Path is refused outright,
// since cutting it could name a different directory.
[[noreturn]] void PathTooLong();

// Upper-cases a..z and the code page 437 letters whose capitals it holds.
void UpperCase(char* text);
