// Signals and the process-wide state they read: the terminal restored on
// every terminating signal and before a stop, a resize or a resume noted
// for the console to act on. Handlers do only async-signal-safe work: set
// saved modes, write constant bytes, set flags, re-raise.
#include "platform/console/signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/console/host.h"
#include "platform/console/vt_sequences.h"
#include "platform/console/write_all.h"

namespace signals {

namespace {

volatile sig_atomic_t TerminalFd = -1;

// Written before the flag that says they are there, read by handlers.
struct termios Saved;
volatile sig_atomic_t HaveSaved = 0;
volatile sig_atomic_t AnswerFd = -1;
struct termios AnswerModes;
volatile sig_atomic_t HaveAnswerModes = 0;

// The cursor colour's give-back, copied in before the flag that says it is
// there, read by handlers.
char CursorGiveBack[96];
volatile sig_atomic_t CursorGiveBackLength = 0;

volatile sig_atomic_t Away = 0;
// The terminal has the program's modes or drawing since it was last given
// back: only then does an ending or a stop give it back (again).
volatile sig_atomic_t Taken = 0;
// Starts as done: before a run starts there is nothing to restore.
volatile sig_atomic_t RestoreDone = 1;
volatile sig_atomic_t Resized = 0;
volatile sig_atomic_t Resumed = 0;
volatile sig_atomic_t ContinueCount = 0;

bool HandlersInstalled = false;
struct sigaction SuspendAction;

// Every signal whose default ends the program. Faults are among them: a
// crash must not leave the terminal raw with a hidden cursor either.
constexpr int TerminatingSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2,
    SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGSYS,  SIGTRAP};
struct sigaction PreviousActions[NSIG];

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// `briefly`: a terminal whose output is stopped (Ctrl-S) gets no more than
// a moment; the program must end all the same.
void WriteBytesToTerminal(const char* bytes, size_t length, bool briefly) {
    if (TerminalFd < 0) return;
    if (briefly)
        (void)host::WriteAllThrough(host::Current().writeBriefly, TerminalFd, bytes, length);
    else
        (void)host::WriteOut(TerminalFd, bytes, length);
}

void WriteToTerminal(const char* text, bool briefly) {
    WriteBytesToTerminal(text, Length(text), briefly);
}

// Modes set and sequences written from the background (a job sent there
// after Ctrl-Z or a stop) would stop the program with SIGTTOU instead of
// giving the terminal back; with it blocked they go through.
void GiveTerminalBack(bool briefly) {
    if (!Taken) return;
    Taken = 0;
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    // The answer's input first: when it is standard input too, the modes
    // saved at the start must be the last ones set.
    RestoreAnswerInput();
    if (HaveSaved) (void)host::Current().setModes(STDIN_FILENO, Saved);
    WriteToTerminal(vt::Reset, briefly);
    if (CursorGiveBackLength > 0)
        WriteBytesToTerminal(CursorGiveBack, CursorGiveBackLength, briefly);
    // The shell's prompt (or its "Stopped") starts a row of its own.
    if (Away) WriteToTerminal(vt::NewRow, briefly);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool IsFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

// The signal then does what it did before we came (usually the default: end
// the program, SIGPIPE quietly as Linux tools do). A fault raised by the
// processor is not raised again: returning repeats the faulting
// instruction, which then meets the previous handler with its true context.
void OnTerminatingSignal(int signal, siginfo_t* info, void*) {
    LeaveForEnd();
    if (signal > 0 && signal < NSIG) sigaction(signal, &PreviousActions[signal], nullptr);
    if (IsFault(signal) && info != nullptr && info->si_code > 0) return;
    raise(signal);
}

void OnResize(int) {
    NoteResize();
}

void OnContinue(int) {
    ContinueCount = ContinueCount + 1;
    NoteResume();
}

// Stops the process as SIGTSTP's default would, then takes Ctrl-Z again.
void StopHere() {
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &SuspendAction, nullptr);
}

// Ctrl-Z: the terminal as the shell wants it, then stop; after fg the next
// flush or key wait sets the modes again and draws the screen.
void OnSuspend(int) {
    int savedErrno = errno;
    bool active = !RestoreDone;
    LeaveForStop();
    StopHere();
    if (active) NoteResume();
    errno = savedErrno;
}

// Only for a terminal that is ours: without one a stop needs no restore and
// there is nothing to draw. A resize restarts what it broke; a stop and a
// resume break it (EINTR): a key read stopped in the background must come
// back after fg to draw, and a write to the terminal must ask again whether
// the terminal is still ours before it goes on.
void InstallTerminalHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, nullptr);
    action.sa_flags = 0;
    action.sa_handler = OnContinue;
    sigaction(SIGCONT, &action, nullptr);
    struct sigaction previous {};
    sigaction(SIGTSTP, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;  // no job control: Ctrl-Z stays ignored
    SuspendAction = action;
    SuspendAction.sa_handler = OnSuspend;
    sigaction(SIGTSTP, &SuspendAction, nullptr);
}

// While one terminating handler restores the terminal, every other
// terminating signal waits: one arriving half-way would otherwise end the
// program with the modes or the reset sequence only partly put back.
void InstallTerminatingHandlers() {
    struct sigaction action {};
    action.sa_sigaction = OnTerminatingSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int signal : TerminatingSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : TerminatingSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        // An ignored signal stays ignored, as the user's shell asked.
        if (previous.sa_handler == SIG_IGN) continue;
        PreviousActions[signal] = previous;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void UseTerminal(int fd) {
    TerminalFd = fd;
}

void KeepCursorGiveBack(const char* sequence, size_t length) {
    CursorGiveBackLength = 0;
    if (length > sizeof CursorGiveBack) return;
    for (size_t i = 0; i < length; ++i) CursorGiveBack[i] = sequence[i];
    CursorGiveBackLength = static_cast<sig_atomic_t>(length);
}

void SaveModes(const struct termios& modes) {
    Saved = modes;
    HaveSaved = 1;
}

void ForgetSavedModes() {
    HaveSaved = 0;
}

bool HaveSavedModes() {
    return HaveSaved != 0;
}

const struct termios& SavedModes() {
    return Saved;
}

void KeepAnswerInput(int fd, const struct termios& modes) {
    AnswerModes = modes;
    AnswerFd = fd;
    HaveAnswerModes = 1;
}

void ForgetAnswerInput() {
    HaveAnswerModes = 0;
    AnswerFd = -1;
}

void RestoreAnswerInput() {
    if (HaveAnswerModes) (void)host::Current().setModes(AnswerFd, AnswerModes);
}

void NoteAwayFromColumnOne(bool away) {
    Away = away ? 1 : 0;
}

bool AwayFromColumnOne() {
    return Away != 0;
}

void StartRun() {
    RestoreDone = 0;
}

void MarkRestored() {
    RestoreDone = 1;
}

bool Restored() {
    return RestoreDone != 0;
}

void NoteResize() {
    Resized = 1;
}

void NoteResume() {
    Resumed = 1;
}

bool ResizePending() {
    return Resized != 0;
}

bool ResumePending() {
    return Resumed != 0;
}

long Continues() {
    return ContinueCount;
}

void ClearPending() {
    Resized = 0;
    Resumed = 0;
}

void NoteTerminalTaken() {
    Taken = 1;
}

void ResetTerminal() {
    GiveTerminalBack(false);
}

void LeaveForStop() {
    if (!RestoreDone) GiveTerminalBack(false);
}

void LeaveForEnd() {
    if (RestoreDone) return;
    RestoreDone = 1;
    GiveTerminalBack(true);
}

void InstallHandlers(void (*restore)()) {
    if (HandlersInstalled) return;
    HandlersInstalled = true;
    if (TerminalFd >= 0) InstallTerminalHandlers();
    InstallTerminatingHandlers();
    std::atexit(restore);
}

}  // namespace signals
