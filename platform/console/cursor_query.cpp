// The start-up question "where is the cursor?" and its answer, which may
// come late: whenever it comes, it is read by this program, not left in the
// terminal's input for the shell or the next program to find as typing.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/console/cursor_answer.h"
#include "platform/console/terminal.h"
#include "platform/console/vt_sequences.h"

namespace term {

namespace {

// How long start-up waits for the answer; a terminal nearby answers at once.
constexpr long AnswerMillis = 200;
// How long after the question an answer is still waited for: at start-up
// when part of it came, at the end when none did. A terminal that never
// answers costs no more than this, once.
constexpr long LateAnswerMillis = 1000;

CursorAnswerScanner Scanner;
bool Due = false;
// The terminal's input, read raw and without echo while an answer may come,
// so that a late one is not printed on the screen.
int InFd = -1;
struct termios InModes;
// Set once InModes holds the modes found, so that a signal handler never
// puts back modes that were not read.
volatile sig_atomic_t InModesSaved = 0;
timespec AskedAt{};

long MillisSinceAsked() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - AskedAt.tv_sec) * 1000 + (now.tv_nsec - AskedAt.tv_nsec) / 1000000;
}

// Reads the terminal's input through the scanner until the answer came or
// `untilMillis` after the question; bytes already there are read even when
// that time has passed.
bool ReadAnswerUntil(long untilMillis, std::string* passed) {
    while (InFd >= 0 && !Scanner.Found()) {
        long left = untilMillis - MillisSinceAsked();
        pollfd p{InFd, POLLIN, 0};
        int ready = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[64];
        ssize_t n = read(InFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Scanner.Feed(std::string_view(buffer, static_cast<size_t>(n)), passed);
    }
    return Scanner.Found();
}

// `restoreModes`: put back the modes found before the question. Not when
// the keyboard took the answer: it reads the same terminal in modes of its
// own, restored at the end with the rest.
void CloseInput(bool restoreModes) {
    if (InFd < 0) return;
    if (restoreModes) tcsetattr(InFd, TCSANOW, &InModes);
    InModesSaved = 0;
    close(InFd);
    InFd = -1;
}

bool OpenInputRaw() {
    InFd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (InFd < 0) return false;
    if (tcgetattr(InFd, &InModes) != 0) {
        close(InFd);
        InFd = -1;
        return false;
    }
    InModesSaved = 1;
    struct termios raw = InModes;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(InFd, TCSANOW, &raw);
    return true;
}

}  // namespace

bool AskCursor(int& x, int& y, std::string* typed) {
    if (!HasTty() || !OpenInputRaw()) return false;
    Scanner = CursorAnswerScanner{};
    Due = false;
    clock_gettime(CLOCK_MONOTONIC, &AskedAt);
    Append(vt::AskCursorPosition);
    Flush();
    bool found = ReadAnswerUntil(AnswerMillis, typed);
    // Part of an answer came: the rest is on its way.
    if (!found && Scanner.Holding()) found = ReadAnswerUntil(LateAnswerMillis, typed);
    if (!found) {
        Due = true;  // the input stays raw and unechoed until it comes
        return false;
    }
    x = Scanner.Column();
    y = Scanner.Row();
    CloseInput(true);
    return true;
}

void AwaitCursorAnswer() {
    Scanner = CursorAnswerScanner{};
    Due = true;
}

bool CursorAnswerDue() {
    return Due;
}

void FilterCursorAnswer(std::string_view bytes, std::string* keys) {
    Scanner.Feed(bytes, keys);
    if (!Scanner.Found()) return;
    Due = false;
    CloseInput(false);
}

bool HoldingCursorAnswerStart() {
    return Due && Scanner.Holding();
}

void ReleaseCursorAnswerStart(std::string* keys) {
    Scanner.Release(keys);
}

void RestoreCursorInputFromHandler() {
    if (InModesSaved) tcsetattr(InFd, TCSANOW, &InModes);
}

void DrainCursorAnswer() {
    if (!Due) return;
    std::string dropped;  // typed after the last key was read: the program has ended
    ReadAnswerUntil(LateAnswerMillis, &dropped);
    Due = false;
    CloseInput(true);
}

}  // namespace term
