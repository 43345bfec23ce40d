// Key input from standard input: raw while a key is awaited when it is a
// terminal, scripted bytes when it is a pipe or file.
#pragma once

namespace dos {

// What getch returns once standard input has run dry. Each program decides
// what that means (the lister quits, the tool gives up without saving).
constexpr int KeyEndOfInput = -1;

// Waits for one key and returns its code 0..255 without echo. An extended key
// returns 0 and its scan code on the next call (71 Home, 72 Up, 73 PgUp,
// 75 Left, 77 Right, 79 End, 80 Down, 81 PgDn, 82 Ins, 83 Del, 59..68 F1..F10).
// Ctrl-C is 3, Enter 13, Backspace 8, a lone Escape 27.
int getch();

// Waits the given number of seconds, output written out first.
void sleep(int seconds);

}  // namespace dos
