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

#include "platform/console/face.h"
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
bool StartedInBackground = false;

constexpr size_t FlushThreshold = 8192;

using host::WriteAll;

// Console output goes through the host, so that a test can see every byte
// the terminal would get.
void WriteToTerminal(const char* data, size_t size) {
    host::WriteOut(TtyFd, data, size);
}

void WritePending() {
    if (Pending.empty()) return;
    if (TtyFd >= 0) WriteToTerminal(Pending.data(), Pending.size());
    Pending.clear();
}

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Set by the handlers, acted on at the next flush or key wait: no drawing
// happens in a handler.
volatile sig_atomic_t ResizePending = 0;
volatile sig_atomic_t ResumePending = 0;

// The modes the program last set, to set again after a resume.
struct termios AppliedModes;
volatile sig_atomic_t HaveAppliedModes = 0;

void ApplyModes(const struct termios& modes) {
    AppliedModes = modes;
    HaveAppliedModes = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// Column 1 or not where the terminal's cursor was left: kept up to date
// at every flush so that a signal handler can read it.
volatile sig_atomic_t AwayFromColumnOne = 0;

// Async-signal-safe: modes back, the reset sequence and, when a row was left
// unfinished, a line end so that the shell's prompt starts a row of its own.
void RestoreFromHandler() {
    if (Restored) return;
    Restored = 1;
    // The answer's input first: when it is standard input too, the modes
    // saved at the start must be the last ones set.
    RestoreCursorInputFromHandler();
    if (HaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &SavedModes);
    if (TtyFd < 0) return;
    WriteAll(TtyFd, vt::Reset, Length(vt::Reset));
    if (AwayFromColumnOne) WriteAll(TtyFd, "\r\n", 2);
}

// Every signal whose default ends the program. Faults are among them: a
// crash must not leave the terminal raw with a hidden cursor either.
constexpr int TerminatingSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2,
    SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGSYS,  SIGTRAP};
constexpr int SignalSlots = 65;
struct sigaction PreviousActions[SignalSlots];

bool IsFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

// The signal then does what it did before we came (usually the default: end
// the program, SIGPIPE quietly as Linux tools do). A fault raised by the
// processor is not raised again: returning repeats the faulting
// instruction, which then meets the previous handler with its true context.
void OnTerminatingSignal(int signal, siginfo_t* info, void*) {
    RestoreFromHandler();
    if (signal > 0 && signal < SignalSlots) sigaction(signal, &PreviousActions[signal], nullptr);
    if (IsFault(signal) && info != nullptr && info->si_code > 0) return;
    raise(signal);
}

void OnResize(int) {
    NoteResize();
}

void OnContinue(int) {
    ResumePending = 1;
}

struct sigaction SuspendAction;

// Ctrl-Z: the terminal as the shell wants it, then stop; after fg the next
// flush or key wait sets the modes again and draws the screen.
void OnSuspend(int) {
    int savedErrno = errno;
    bool active = !Restored;
    if (active) {
        RestoreCursorInputFromHandler();
        if (HaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &SavedModes);
        if (TtyFd >= 0) WriteAll(TtyFd, vt::Reset, Length(vt::Reset));
        // The shell's "Stopped" starts a row of its own, as at the end.
        if (TtyFd >= 0 && AwayFromColumnOne) WriteAll(TtyFd, "\r\n", 2);
    }
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Continued.
    sigaction(SIGTSTP, &SuspendAction, nullptr);
    if (active) ResumePending = 1;
    errno = savedErrno;
}

// Only for a terminal that is ours: without one a stop needs no restore and
// there is nothing to draw.
void InstallTerminalHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, nullptr);
    action.sa_handler = OnContinue;
    sigaction(SIGCONT, &action, nullptr);
    struct sigaction previous {};
    sigaction(SIGTSTP, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;  // no job control: Ctrl-Z stays ignored
    SuspendAction = action;
    SuspendAction.sa_handler = OnSuspend;
    sigaction(SIGTSTP, &SuspendAction, nullptr);
}

void InstallHandlers() {
    if (HandlersInstalled) return;
    HandlersInstalled = true;
    if (TtyFd >= 0) InstallTerminalHandlers();
    struct sigaction action {};
    action.sa_sigaction = OnTerminatingSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int signal : TerminatingSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        // An ignored signal stays ignored, as the user's shell asked.
        if (previous.sa_handler == SIG_IGN) continue;
        PreviousActions[signal] = previous;
        sigaction(signal, &action, nullptr);
    }
    std::atexit(Restore);
}

void SaveModesOnce() {
    if (HaveSavedModes || !isatty(STDIN_FILENO)) return;
    if (tcgetattr(STDIN_FILENO, &SavedModes) == 0) HaveSavedModes = 1;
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
    ApplyModes(modes);
}

}  // namespace

void Open() {
    TtyFd = host::Current().openTerminal();
    Pending.clear();
    DrawnAttribute = -1;
    ResizePending = 0;
    ResumePending = 0;
    face::Reset();
    if (TtyFd >= 0)
        face::Fit(host::Current().terminalColumns(TtyFd), host::Current().terminalRows(TtyFd));
}

// A program in the background that touched the terminal's modes or asked it
// anything would be stopped by SIGTTOU; it runs as with no terminal instead.
bool TerminalIsOursInForeground(int fd) {
    return host::Current().inForeground(fd);
}

void StartRealRun() {
    Open();
    Started = true;
    Restored = 0;
    // The host keeps its descriptor; the console just does not use it.
    if (TtyFd >= 0 && !TerminalIsOursInForeground(TtyFd)) {
        TtyFd = -1;
        StartedInBackground = true;
    }
    if (!StartedInBackground) SaveModesOnce();
    InstallHandlers();
    QuietModes();
}

bool InBackground() {
    return StartedInBackground;
}

bool HasTty() {
    return TtyFd >= 0;
}

void Append(const std::string& bytes) {
    if (!HasTty()) return;
    Pending += bytes;
    // Mid-drawing: written as it is; a pending redraw waits for a flush.
    if (Pending.size() >= FlushThreshold) WritePending();
}

// After a resize or a resume what was queued is stale: the model, complete
// up to here, is drawn whole instead. In the background (after bg) the
// terminal is left alone until fg resumes the program again.
void Redraw() {
    if (!TerminalIsOursInForeground(TtyFd)) return;
    if (ResumePending && HaveAppliedModes) tcsetattr(STDIN_FILENO, TCSANOW, &AppliedModes);
    ResumePending = 0;
    ResizePending = 0;
    face::Fit(host::Current().terminalColumns(TtyFd), host::Current().terminalRows(TtyFd));
    Pending = face::Redraw();
    DrawnAttribute = -1;
}

void Flush() {
    if (TtyFd >= 0 && (ResizePending || ResumePending)) Redraw();
    AwayFromColumnOne = screen::CursorX() != 1;
    WritePending();
}

void NoteResize() {
    ResizePending = 1;
}

void Settle() {
    if (ResizePending || ResumePending) Flush();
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
    // Signals stay on, so Ctrl-Z still suspends and Ctrl-\ still quits; only
    // Ctrl-C stops being SIGINT, to arrive as the key 3.
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ApplyModes(modes);
}

void Restore() {
    if (Restored || !Started) return;
    // The flush may block on a slow or paused terminal; a signal meanwhile
    // must still find the restore undone and do it itself.
    Flush();
    Restored = 1;
    if (HaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &SavedModes);
    if (TtyFd >= 0) {
        WriteToTerminal(vt::Reset, Length(vt::Reset));
        // The model takes the prompt's line end too, so that it still holds
        // what the terminal shows.
        if (AwayFromColumnOne) {
            WriteToTerminal("\r\n", 2);
            screen::ModelCarriageReturn();
            screen::ModelLineDown(screen::NormalAttribute);
        }
    }
    DrawnAttribute = -1;
}

}  // namespace term
