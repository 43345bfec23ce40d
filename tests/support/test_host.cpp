// The tests' host: every service answered from memory.
#include "tests/support/test_host.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/console/console_internal.h"
#include "platform/console/host.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal.h"

namespace {

constexpr int TerminalFd = 1000;  // a number no real descriptor of the test has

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
// the end of input.
long FakeReadKeys(char* buffer, size_t size, int) {
    if (Fake.keysPerRead > 0) size = std::min(size, Fake.keysPerRead);
    size_t n = std::min(size, Fake.keys.size() - Fake.keysRead);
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
    return fd == TerminalFd && Fake.hasTerminal;
}

bool FakeIsControllingTerminal(int fd) {
    return FakeIsTerminal(fd);
}

bool FakeInForeground(int) {
    return true;
}

void FakeProgramEnded() {}

constexpr host::Services FakeServices{FakeWrite,        FakeReadKeys,
                                      FakeSleep,        FakeAllocate,
                                      FakeRelease,      FakeOpenTerminal,
                                      FakeTerminalRows, FakeTerminalColumns,
                                      FakeIsTerminal,   FakeIsControllingTerminal,
                                      FakeInForeground, FakeProgramEnded};

void Start(int rows, bool stdoutIsScreen, bool hasTerminal) {
    Fake = FakeState{};
    Fake.hasTerminal = hasTerminal;
    Fake.stdoutIsTerminal = stdoutIsScreen;
    host::Install(FakeServices);
    term::DrainCursorAnswer();  // none is due from an earlier test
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

namespace screen {

void StartForTest(int rows, bool stdoutIsScreen) {
    Start(rows, stdoutIsScreen, false);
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

}  // namespace screen

namespace testhost {

void StartWithTerminal(int rows, bool stdoutIsScreen) {
    Start(rows, stdoutIsScreen, true);
}

std::string TakeTerminalBytes() {
    term::Flush();
    return Taken(Fake.terminalBytes);
}

long TerminalWrites() {
    return Fake.terminalWrites;
}

void ResizeTerminal(int columns, int rows) {
    Fake.terminalColumns = columns;
    Fake.terminalRows = rows;
    term::NoteResize();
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
