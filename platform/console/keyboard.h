// Key input from standard input: raw while a key is awaited when it is a
// terminal, scripted bytes when it is a pipe or file.
#pragma once

namespace dos {

// What getch returns once standard input has run dry. Each program decides
// what that means (the lister quits, the tool gives up without saving).
constexpr int KeyEndOfInput = -1;

// The codes getch gives, as DOS gave them: a plain key is its code page 437
// byte, an extended key KeyExtended followed by its PC scan code.
enum KeyCode : int {
    KeyExtended = 0,
    KeyCtrlC = 3,
    KeyBackspace = 8,
    KeyEnter = 13,
    KeyEscape = 27,
    // Scan codes, each after KeyExtended. F1..F10 run on without a gap.
    ScanCtrlAt = 3,
    ScanF1 = 59,
    ScanF10 = 68,
    ScanHome = 71,
    ScanUp = 72,
    ScanPageUp = 73,
    ScanLeft = 75,
    ScanRight = 77,
    ScanEnd = 79,
    ScanDown = 80,
    ScanPageDown = 81,
    ScanInsert = 82,
    ScanDelete = 83,
};

// Waits for one key and returns its code 0..255 (a KeyCode where it has a
// name) without echo. An extended key returns KeyExtended and its scan code
// on the next call.
int getch();

// Waits the given number of seconds, output written out first.
void sleep(int seconds);

// A screen that lays itself out by the height (the viewer) does so as soon
// as a resize changes it while a key is awaited, as a pager does, not at
// the next key: `relayOut` (nullptr: none) is then called inside the wait.
void LayOutOnResizeWhileWaiting(void (*relayOut)());

}  // namespace dos
