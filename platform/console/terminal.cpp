// The only code that touches the terminal device: termios, ioctl, /dev/tty.
#include "platform/console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/console/host.h"
#include "platform/console/screen_model.h"
#include "platform/console/vt_sequences.h"
#include "platform/console/write_all.h"

namespace term {

namespace {

bool Started = false;  // a real run saves and restores the modes
int TtyFd = -1;
std::string Pending;
int DrawnAttribute = -1;  // what the terminal draws in now; -1 unknown

// Saved once, read by the signal handler: plain globals, no allocation.
struct termios SavedModes;
volatile sig_atomic_t HaveSavedModes = 0;
volatile sig_atomic_t Restored = 0;
bool HandlersInstalled = false;

constexpr size_t FlushThreshold = 8192;
constexpr int CursorAnswerMillis = 200;

using host::WriteAll;

// Console output goes through the host, so that a test can see every byte
// the terminal would get.
void WriteToTerminal(const char* data, size_t size) {
    host::WriteOut(TtyFd, data, size);
}

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Async-signal-safe: modes back, reset sequence, then die as the signal
// would have made us.
void OnTerminatingSignal(int signal) {
    if (HaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &SavedModes);
    if (TtyFd >= 0) WriteAll(TtyFd, vt::Reset, Length(vt::Reset));
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallHandlers() {
    if (HandlersInstalled) return;
    HandlersInstalled = true;
    struct sigaction action {};
    action.sa_handler = OnTerminatingSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(signal, &action, nullptr);
    std::atexit(Restore);
}

void SaveModesOnce() {
    if (HaveSavedModes || !isatty(STDIN_FILENO)) return;
    if (tcgetattr(STDIN_FILENO, &SavedModes) == 0) HaveSavedModes = 1;
}

long MillisSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Reads the answer ESC [row;colR, skipping whatever arrives before it.
bool ReadCursorAnswer(int fd, int& x, int& y) {
    std::string answer;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        long left = CursorAnswerMillis - MillisSince(start);
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char c;
        if (read(fd, &c, 1) != 1) return false;
        answer += c;
        if (c != 'R') continue;
        size_t esc = answer.rfind("\x1b[");
        if (esc == std::string::npos) continue;
        int row = 0, col = 0;
        if (std::sscanf(answer.c_str() + esc, "\x1b[%d;%dR", &row, &col) == 2) {
            x = col;
            y = row;
            return true;
        }
    }
}

// Between key reads the terminal neither echoes nor edits lines, so keys
// typed while the program draws (a held-down arrow in the viewer) cannot
// print themselves into the picture; signals still work, so Ctrl-C then
// ends the program through the restore.
void QuietModes() {
    if (!Started || !HaveSavedModes) return;
    struct termios modes = SavedModes;
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

}  // namespace

void Open() {
    TtyFd = host::Current().openTerminal();
    Pending.clear();
    DrawnAttribute = -1;
}

void StartRealRun() {
    Open();
    Started = true;
    Restored = 0;
    SaveModesOnce();
    InstallHandlers();
    QuietModes();
}

bool HasTty() {
    return TtyFd >= 0;
}

void Append(const std::string& bytes) {
    if (!HasTty()) return;
    Pending += bytes;
    if (Pending.size() >= FlushThreshold) Flush();
}

void Flush() {
    if (Pending.empty()) return;
    if (TtyFd >= 0) WriteToTerminal(Pending.data(), Pending.size());
    Pending.clear();
}

void UseAttribute(unsigned char attribute) {
    if (!HasTty() || DrawnAttribute == attribute) return;
    DrawnAttribute = attribute;
    Append(vt::SgrFor(attribute));
}

// strtol saturates where atoi would overflow; what is not a positive number
// counts as unset.
int ScreenRowsFromHost() {
    int rows = TtyFd >= 0 ? host::Current().terminalRows(TtyFd) : 0;
    if (rows > 0) return screen::KeptRows(rows);
    if (const char* lines = std::getenv("LINES")) {
        char* end = nullptr;
        long claimed = std::strtol(lines, &end, 10);
        if (end != lines && *end == '\0' && claimed > 0) return screen::KeptRows(claimed);
    }
    return 25;
}

bool AskCursor(int& x, int& y) {
    if (TtyFd < 0) return false;
    int in = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return false;
    struct termios before {};
    bool found = false;
    if (tcgetattr(in, &before) == 0) {
        struct termios raw = before;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(in, TCSANOW, &raw);
        WriteAll(TtyFd, vt::AskCursorPosition, Length(vt::AskCursorPosition));
        found = ReadCursorAnswer(in, x, y);
        tcsetattr(in, TCSANOW, &before);
    }
    close(in);
    return found;
}

// An fd opened from /dev/tty reports the generic device, not the terminal
// behind it; tcgetsid succeeds only on our controlling terminal.
bool StdoutIsConsoleTty() {
    return TtyFd >= 0 && host::Current().isControllingTerminal(STDOUT_FILENO);
}

void KeyMode(bool raw) {
    if (!Started || !HaveSavedModes) return;
    if (!raw) {
        QuietModes();
        return;
    }
    struct termios modes = SavedModes;
    // OPOST stays on, so that standard output's "\n" still starts a row.
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void Restore() {
    if (Restored || !Started) return;
    Restored = 1;
    Flush();
    if (HaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &SavedModes);
    if (TtyFd >= 0) WriteToTerminal(vt::Reset, Length(vt::Reset));
    DrawnAttribute = -1;
}

}  // namespace term
