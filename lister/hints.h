// Hints for shell habits: a line on standard error when the command line
// looks written for a Linux tool, the listing and its status untouched.
#pragma once

// Forgets the path arguments of an earlier run.
void ForgetPathArguments();

// Notes a command-line word that was taken as the path argument.
void NotePathArgument(const char* argument);

// "/ect" is read as /e: said when more than one character follows the
// option's letter (one, as in "/dx", is an old habit and passes quietly).
void HintOptionTail(const char* argument);

// After the options: several path arguments, of which only the last is
// listed (an unquoted wildcard the shell expanded, most often).
void HintSeveralPaths();

// After a listing that found nothing: a path argument that begins with "-"
// was meant as an option.
void HintDashArgument();
