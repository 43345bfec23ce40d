// The tests' host: every service answered from memory.
#include "tests/support/test_host.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/console/console_internal.h"
#include "platform/console/console_state.h"
#include "platform/console/cursor_query.h"
#include "platform/console/host.h"
#include "platform/console/screen_model.h"
#include "platform/console/signals.h"
#include "platform/console/terminal.h"

namespace {

constexpr int TerminalFd = 1000;  // a number no real descriptor of the test has

// A terminal's modes as a shell leaves them: lines edited and echoed,
// signals on.
struct termios CookedModes() {
    struct termios modes {};
    modes.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    modes.c_iflag = ICRNL | IXON;
    modes.c_oflag = OPOST;
    modes.c_cc[VINTR] = 3;
    modes.c_cc[VMIN] = 1;
    return modes;
}

struct FakeState {
    std::string stdoutBytes, stderrBytes, terminalBytes;
    std::string keys;
    size_t keysRead = 0;
    size_t keysPerRead = 0;
    bool keysFromTerminal = false;
    int slept = 0;
    long allocationsLeft = -1;
    int stdoutError = 0;
    bool hasTerminal = false;
    long terminalWrites = 0;
    bool stdoutIsTerminal = false;
    int terminalRows = 0, terminalColumns = 0;
    std::deque<std::string> terminalInput;
    int resizeColumns = 0, resizeRows = 0;
    std::function<void()> beforeKeys;
    std::string terminalType = "xterm";
    bool terminalTypeSet = true;
    bool localeUtf8 = true;
    std::string localeCharset = "UTF-8";
    long modeChanges = 0;
    std::string givenBack;  // a resize that breaks the next key wait
    int answerFd = -1;      // a real descriptor (of /dev/null) the console owns and closes
    struct termios stdinModes = CookedModes();
    struct termios answerModes = CookedModes();
    bool outputStopped = false;    // Ctrl-S: a write to the terminal would wait
    bool waitedOnStopped = false;  // one did
    bool inBackground = false;
    bool stoppedByTtou = false;  // the kernel would have stopped the program
    int stopsUntilFg = 0;        // the program stopped itself to wait for fg
};
FakeState Fake;

long FakeWrite(int fd, const char* data, size_t size) {
    std::string* sink = nullptr;
    if (fd == STDOUT_FILENO) {
        if (Fake.stdoutError != 0) {
            errno = Fake.stdoutError;
            return -1;
        }
        sink = &Fake.stdoutBytes;
    } else if (fd == STDERR_FILENO) {
        sink = &Fake.stderrBytes;
    } else if (fd == TerminalFd && Fake.hasTerminal) {
        // It would wait for Ctrl-Q, which no test sends: noted, and failed.
        if (Fake.outputStopped) {
            Fake.waitedOnStopped = true;
            errno = EIO;
            return -1;
        }
        sink = &Fake.terminalBytes;
        ++Fake.terminalWrites;
    } else {
        errno = EBADF;
        return -1;
    }
    sink->append(data, size);
    return static_cast<long>(size);
}

// The script is all there at once, as a pipe's content would be; after it,
// the end of input. A terminal's input never ends: a timed read there
// waits in vain, its time counted as slept to the nearest second.
long FakeReadKeys(char* buffer, size_t size, int millis) {
    if (Fake.resizeRows > 0) {
        testhost::ResizeTerminal(Fake.resizeColumns, Fake.resizeRows);
        Fake.resizeRows = 0;
        return host::Interrupted;
    }
    if (Fake.beforeKeys) {
        std::function<void()> probe = std::move(Fake.beforeKeys);
        Fake.beforeKeys = nullptr;
        probe();
    }
    if (Fake.keysPerRead > 0) size = std::min(size, Fake.keysPerRead);
    size_t n = std::min(size, Fake.keys.size() - Fake.keysRead);
    if (n == 0 && Fake.keysFromTerminal && millis >= 0) {
        Fake.slept += (millis + 500) / 1000;
        return -1;
    }
    std::memcpy(buffer, Fake.keys.data() + Fake.keysRead, n);
    Fake.keysRead += n;
    return static_cast<long>(n);
}

void FakeSleep(int seconds) {
    Fake.slept += seconds;
}

void* FakeAllocate(size_t bytes) {
    if (Fake.allocationsLeft == 0) return nullptr;
    if (Fake.allocationsLeft > 0) --Fake.allocationsLeft;
    return std::malloc(bytes);
}

void FakeRelease(void* block) {
    std::free(block);
}

int FakeOpenTerminal() {
    return Fake.hasTerminal ? TerminalFd : -1;
}

int FakeTerminalRows(int) {
    return Fake.terminalRows;
}

int FakeTerminalColumns(int) {
    return Fake.terminalColumns;
}

bool FakeIsTerminal(int fd) {
    if (fd == STDIN_FILENO) return Fake.keysFromTerminal;
    if (fd == STDOUT_FILENO) return Fake.stdoutIsTerminal;
    return (fd == TerminalFd || fd == Fake.answerFd) && Fake.hasTerminal;
}

bool FakeIsControllingTerminal(int fd) {
    return FakeIsTerminal(fd);
}

bool FakeInForeground(int) {
    return !Fake.inBackground;
}

void FakeProgramEnded() {}

struct termios* ModesOf(int fd) {
    if (fd == STDIN_FILENO && Fake.keysFromTerminal) return &Fake.stdinModes;
    if (fd != Fake.answerFd || Fake.answerFd < 0) return nullptr;
    // Standard input on the terminal is the very device opened for the
    // answer: one set of modes.
    return Fake.keysFromTerminal ? &Fake.stdinModes : &Fake.answerModes;
}

host::Status FakeGetModes(int fd, struct termios* modes) {
    struct termios* kept = ModesOf(fd);
    if (kept == nullptr) return host::Status{ENOTTY};
    *modes = *kept;
    return host::Done;
}

bool TtouBlocked() {
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGTTOU) == 1;
}

// From the background the kernel stops a program that sets modes, unless
// it blocks SIGTTOU.
host::Status FakeSetModes(int fd, const struct termios& modes) {
    struct termios* kept = ModesOf(fd);
    if (kept == nullptr) return host::Status{ENOTTY};
    if (Fake.inBackground && !TtouBlocked()) {
        Fake.stoppedByTtou = true;
        return host::Status{EINTR};
    }
    *kept = modes;
    ++Fake.modeChanges;
    return host::Done;
}

int FakeOpenTerminalInput() {
    if (!Fake.hasTerminal) return -1;
    Fake.answerFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return Fake.answerFd;
}

long FakeReadInput(int fd, char* buffer, size_t size, int) {
    if (fd != Fake.answerFd || Fake.terminalInput.empty()) return -1;
    std::string& next = Fake.terminalInput.front();
    if (next.empty()) {
        Fake.terminalInput.pop_front();
        return -1;
    }
    size_t n = std::min(size, next.size());
    std::memcpy(buffer, next.data(), n);
    next.erase(0, n);
    if (next.empty()) Fake.terminalInput.pop_front();
    return static_cast<long>(n);
}

// The test calls what a signal would; nothing is installed in its process.
void FakeCatchSignals(void (*)()) {}

const char* FakeTerminalType() {
    return Fake.terminalTypeSet ? Fake.terminalType.c_str() : nullptr;
}

bool FakeLocaleIsUtf8() {
    return Fake.localeUtf8;
}

const char* FakeLocaleCharset() {
    return Fake.localeCharset.c_str();
}

host::Status FakeGiveBackKeys(const char* bytes, size_t size) {
    Fake.givenBack.append(bytes, size);
    return host::Done;
}

// Standard input and output on the terminal are the one terminal there is.
bool FakeSameTerminal(int a, int b) {
    return FakeIsTerminal(a) && FakeIsTerminal(b);
}

long FakeWriteBriefly(int fd, const char* data, size_t size) {
    if (fd == TerminalFd && Fake.outputStopped) {
        errno = EAGAIN;
        return -1;
    }
    return FakeWrite(fd, data, size);
}

// The user brings the stopped program back with fg at once.
bool FakeStopUntilContinued() {
    ++Fake.stopsUntilFg;
    Fake.inBackground = false;
    signals::NoteResume();
    return true;
}

constexpr host::Services FakeServices{
    .write = FakeWrite,
    .readKeys = FakeReadKeys,
    .sleepSeconds = FakeSleep,
    .allocate = FakeAllocate,
    .release = FakeRelease,
    .openTerminal = FakeOpenTerminal,
    .terminalRows = FakeTerminalRows,
    .terminalColumns = FakeTerminalColumns,
    .isTerminal = FakeIsTerminal,
    .isControllingTerminal = FakeIsControllingTerminal,
    .inForeground = FakeInForeground,
    .programEnded = FakeProgramEnded,
    .getModes = FakeGetModes,
    .setModes = FakeSetModes,
    .openTerminalInput = FakeOpenTerminalInput,
    .readInput = FakeReadInput,
    .catchSignals = FakeCatchSignals,
    .terminalType = FakeTerminalType,
    .localeIsUtf8 = FakeLocaleIsUtf8,
    .localeCharset = FakeLocaleCharset,
    .sameTerminal = FakeSameTerminal,
    .giveBackKeys = FakeGiveBackKeys,
    .writeBriefly = FakeWriteBriefly,
    .stopUntilContinued = FakeStopUntilContinued,
};

void Start(int rows, bool stdoutIsScreen, bool hasTerminal) {
    host::Install(FakeServices);
    term::DrainCursorAnswer();  // none is due from an earlier test
    // A fresh console for the same program: its name stays, as a test sets
    // it once for all the starts it makes.
    std::string name = std::move(console::TheConsole.programName);
    console::TheConsole = console::Console{};
    console::TheConsole.programName = std::move(name);
    Fake = FakeState{};
    Fake.hasTerminal = hasTerminal;
    Fake.stdoutIsTerminal = stdoutIsScreen;
    term::Open();
    screen::ModelReset(rows, 1, 1);
    console::ResetStdout(stdoutIsScreen);
    console::ResetKeyboard();
}

template <typename T>
T Taken(T& from) {
    T taken;
    taken.swap(from);
    return taken;
}

}  // namespace

namespace testhost {

void StartForTest(int rows, bool stdoutIsScreen) {
    Start(rows, stdoutIsScreen, false);
}

void StartWithTerminal(int rows, bool stdoutIsScreen) {
    Start(rows, stdoutIsScreen, true);
}

void ScriptKeys(const std::string& bytes) {
    Fake.keys = bytes;
    Fake.keysRead = 0;
    console::ResetKeyboard();
}

std::string TakeStdout() {
    console::FlushStdout();
    return Taken(Fake.stdoutBytes);
}

int SleptSeconds() {
    return Fake.slept;
}

void ScriptTerminalInput(const std::vector<std::string>& reads) {
    Fake.terminalInput.assign(reads.begin(), reads.end());
}

std::string TerminalInputLeft() {
    std::string left;
    for (const std::string& read : Fake.terminalInput) left += read;
    return left;
}

void ResizeTerminal(int columns, int rows) {
    Fake.terminalColumns = columns;
    Fake.terminalRows = rows;
    term::NoteResize();
}

void ResizeWhileWaiting(int columns, int rows) {
    Fake.resizeColumns = columns;
    Fake.resizeRows = rows;
}

void BeforeNextKeys(std::function<void()> probe) {
    Fake.beforeKeys = std::move(probe);
}

void SetTerminalType(const char* type) {
    Fake.terminalTypeSet = type != nullptr;
    Fake.terminalType = type != nullptr ? type : "";
}

void SetLocaleUtf8(bool utf8) {
    Fake.localeUtf8 = utf8;
}

void SetLocaleCharset(const char* charset) {
    Fake.localeCharset = charset;
    Fake.localeUtf8 = false;
}

void Suspend() {
    signals::LeaveForStop();
}

void Resume() {
    signals::NoteResume();
}

std::string TakeGivenBackKeys() {
    return Taken(Fake.givenBack);
}

long ModeChanges() {
    return Fake.modeChanges;
}

void EndBySignal() {
    signals::LeaveForEnd();
}

void StopOutput(bool stopped) {
    Fake.outputStopped = stopped;
}

bool WaitedOnStoppedOutput() {
    return Fake.waitedOnStopped;
}

void PutInBackground(bool background) {
    Fake.inBackground = background;
}

bool StoppedByTtou() {
    return Fake.stoppedByTtou;
}

int StopsUntilFg() {
    return Fake.stopsUntilFg;
}

struct termios StdinModes() {
    return Fake.stdinModes;
}

struct termios AnswerInputModes() {
    return Fake.answerModes;
}

std::string TakeTerminalBytes() {
    term::Flush();
    return Taken(Fake.terminalBytes);
}

long TerminalWrites() {
    return Fake.terminalWrites;
}

std::string TakeStderr() {
    return Taken(Fake.stderrBytes);
}

void FailAllocationsAfter(long blocks) {
    Fake.allocationsLeft = blocks;
}

void FailStdoutWith(int error) {
    Fake.stdoutError = error;
}

void KeysFromTerminal(bool terminal) {
    Fake.keysFromTerminal = terminal;
}

void KeyBytesPerRead(size_t bytes) {
    Fake.keysPerRead = bytes;
}

}  // namespace testhost
