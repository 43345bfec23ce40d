// The host the tests run the console on: scripted keys, captured standard
// output, standard error and terminal bytes, counted sleeps, and memory that
// can be made to run out. StartForTest installs it; the code under test is
// the code users run.
#pragma once

#include <cstddef>
#include <string>

namespace screen {

// Starts a console with no terminal: a blank model of `rows` rows in
// attribute 7, cursor at (1, 1), standard output captured instead of
// written. `stdoutIsScreen` says whether standard output also lands on the
// model, as it does when standard output is the terminal.
void StartForTest(int rows, bool stdoutIsScreen);
// Key bytes that getch will decode, in order; after the last one, the end of
// input.
void ScriptKeys(const std::string& bytes);
// Everything written to standard output since the last call, exactly as it
// would reach file descriptor 1 (code page 437 turned into UTF-8).
std::string TakeStdout();
// Seconds that dos::sleep was asked to wait since StartForTest.
int SleptSeconds();

}  // namespace screen

namespace testhost {

// As screen::StartForTest, with a terminal that records every byte the
// console sends it.
void StartWithTerminal(int rows, bool stdoutIsScreen);
// The terminal takes this size, as after SIGWINCH: the next flush draws it
// again from the model.
void ResizeTerminal(int columns, int rows);
// The bytes sent to the terminal since the last call.
std::string TakeTerminalBytes();
// How many writes reached the terminal since the start.
long TerminalWrites();
// Everything written to standard error since the last call.
std::string TakeStderr();
// The next `blocks` allocations succeed, every later one fails; -1 (the
// default after StartForTest) never fails.
void FailAllocationsAfter(long blocks);
// Every write to standard output from now on fails with `error` (an errno
// value); 0 writes again.
void FailStdoutWith(int error);
// Standard input is a terminal (escape sequences get time to finish) or not.
void KeysFromTerminal(bool terminal);
// At most `bytes` key bytes come per read, as from a slow terminal; 0 (the
// default) hands over as many as the keyboard asks for.
void KeyBytesPerRead(size_t bytes);

}  // namespace testhost
