// The host the tests run the console on: scripted keys and terminal input,
// captured standard output, standard error and terminal bytes, terminal
// modes kept in memory, counted sleeps, and memory that can be made to run
// out. StartForTest installs it; the code under test is the code users run.
#pragma once

#include <termios.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace testhost {

// Starts a console with no terminal: a blank model of `rows` rows in
// attribute 7, cursor at (1, 1), standard output captured instead of
// written. `stdoutIsScreen` says whether standard output also lands on the
// model, as it does when standard output is the terminal.
void StartForTest(int rows, bool stdoutIsScreen);
// As StartForTest, with a terminal that records every byte the console
// sends it.
void StartWithTerminal(int rows, bool stdoutIsScreen);

// Key bytes that getch will decode, in order; after the last one, the end of
// input.
void ScriptKeys(const std::string& bytes);
// Everything written to standard output since the last call, exactly as it
// would reach file descriptor 1 (code page 437 turned into UTF-8).
std::string TakeStdout();
// Seconds that dos::sleep was asked to wait since the start.
int SleptSeconds();

// What the terminal's input holds for the start-up question, read by read:
// each string one read's bytes, an empty one a read that waits in vain (the
// answer is late). After the last, every read waits in vain.
void ScriptTerminalInput(const std::vector<std::string>& reads);
// What of the scripted terminal input no one read: answers left there
// would reach the shell.
std::string TerminalInputLeft();
// The terminal takes this size, as after SIGWINCH: the next flush draws it
// again from the model.
void ResizeTerminal(int columns, int rows);
// As ResizeTerminal, arriving while the console waits for a key: the
// next key read is broken by it, as SIGWINCH breaks a wait.
void ResizeWhileWaiting(int columns, int rows);
// `probe` runs once, at the next read of key bytes that no resize breaks:
// it sees what the program showed while it waited, before any key came.
void BeforeNextKeys(std::function<void()> probe);
// TERM (nullptr: unset); "xterm" after a start.
void SetTerminalType(const char* type);
// Whether the locale's character set is UTF-8; it is after a start.
void SetLocaleUtf8(bool utf8);
// A locale whose character set is `charset` (an iconv name), not UTF-8.
void SetLocaleCharset(const char* charset);
// Ctrl-Z as the handler does it up to the stop, and fg after it.
void Suspend();
void Resume();
// What the console put back into the terminal's input since the last call.
std::string TakeGivenBackKeys();
// How many times a terminal's modes were set since the start.
long ModeChanges();
// What a terminating signal's handler does before the program ends.
void EndBySignal();
// Ctrl-S (true) and Ctrl-Q: while the terminal's output is stopped, a
// write that would wait for it fails instead and is noted.
void StopOutput(bool stopped);
bool WaitedOnStoppedOutput();
// Another process group takes the terminal (Ctrl-Z and bg) or gives it
// back (fg). From the background a mode change that SIGTTOU would stop is
// noted and fails.
void PutInBackground(bool background);
bool StoppedByTtou();
// How many times the program stopped itself to wait for fg; the test host
// brings it to the front at once.
int StopsUntilFg();
// The modes standard input has now (a terminal's: echo and line editing on
// until the console changes them).
struct termios StdinModes();
// The modes of the terminal input opened for the start-up question (the
// same as standard input's when that is the terminal).
struct termios AnswerInputModes();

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
// Standard input is the terminal (escape sequences get time to finish; a
// late cursor answer comes among the keys) or not.
void KeysFromTerminal(bool terminal);
// At most `bytes` key bytes come per read, as from a slow terminal; 0 (the
// default) hands over as many as the keyboard asks for.
void KeyBytesPerRead(size_t bytes);

}  // namespace testhost
