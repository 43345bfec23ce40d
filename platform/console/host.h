// The host services the console reaches the outside world through: file
// descriptor writes, key bytes, waits, memory and the terminal's identity.
// The real host serves them with system calls; tests install one of their
// own (tests/support) to script keys, capture output, skip waits and make
// memory run out, so the code users run has no test branches.
#pragma once

#include <termios.h>

#include <cstddef>

#include "platform/status.h"

namespace host {

struct Services {
    // write(2): bytes written, or -1 with errno set.
    long (*write)(int fd, const char* data, std::size_t size);
    // Key bytes from standard input, waiting at most `millis` (-1: as long
    // as it takes). Bytes read; 0 at the end of input or on a read error;
    // -1 when none came in time; Interrupted when a signal (a resize, a
    // resume) broke the wait, so that the console can draw again first.
    long (*readKeys)(char* buffer, std::size_t size, int millis);
    void (*sleepSeconds)(int seconds);
    // A block of `bytes`, nullptr when there is no memory; `release` frees it.
    void* (*allocate)(std::size_t bytes);
    void (*release)(void* block);
    // The controlling terminal opened for the console's output (the same
    // descriptor every call), or -1 when there is none.
    int (*openTerminal)();
    // Rows and columns of the terminal on `fd`; 0 when it does not say.
    int (*terminalRows)(int fd);
    int (*terminalColumns)(int fd);
    // isatty(3).
    bool (*isTerminal)(int fd);
    // `fd` is our controlling terminal itself, not merely some terminal.
    bool (*isControllingTerminal)(int fd);
    // Our process group is the foreground group of the terminal on `fd`.
    bool (*inForeground)(int fd);
    // Called once a program has ended and the terminal was restored.
    void (*programEnded)();
    // tcgetattr(3) and tcsetattr(3) (TCSANOW) on `fd`. Set from signal
    // handlers too: the real one is async-signal-safe.
    Status (*getModes)(int fd, struct termios* modes);
    Status (*setModes)(int fd, const struct termios& modes);
    // The controlling terminal opened anew for reading (where the cursor
    // answer comes), a descriptor the caller owns and closes; -1 when there
    // is none.
    int (*openTerminalInput)();
    // Bytes from `fd` (the terminal input above), as readKeys reads
    // standard input: waiting at most `millis`; 0 at the end or on an
    // error, -1 when none came in time, Interrupted when a signal broke the
    // wait or the read itself (one stopped in the background by SIGTTIN
    // returns so after fg).
    long (*readInput)(int fd, char* buffer, std::size_t size, int millis);
    // Takes the signals that must restore the terminal (its size, Ctrl-Z,
    // the end of the program) and runs `restore` at exit. The real host
    // installs the handlers of signals.cpp; a test host runs none.
    void (*catchSignals)(void (*restore)());
    // The terminal's type (TERM); nullptr when unset.
    const char* (*terminalType)();
    // The locale's character set (LC_ALL, LC_CTYPE, LANG) is UTF-8.
    bool (*localeIsUtf8)();
    // Its name, as nl_langinfo(CODESET) gives it ("ISO-8859-1").
    const char* (*localeCharset)();
    // Descriptors `a` and `b` are one terminal device.
    bool (*sameTerminal)(int a, int b);
    // Puts `bytes` back into the controlling terminal's input, as if typed
    // (TIOCSTI), for the shell to read after the program. Kernels may
    // refuse it (dev.tty.legacy_tiocsti = 0).
    Status (*giveBackKeys)(const char* bytes, std::size_t size);
    // write(2) that never waits long: what `fd` takes within a moment, for
    // a terminal whose output may be stopped (Ctrl-S) when a signal ends
    // the program. Bytes written, or -1 with errno set (EAGAIN: it took
    // nothing in time). Async-signal-safe in the real host.
    long (*writeBriefly)(int fd, const char* data, std::size_t size);
    // Stops the program's process group as the kernel stops a write from
    // the background (SIGTTOU) and returns once it was continued (fg, or bg
    // again). False when nothing stopped it: SIGTTOU ignored or blocked, or
    // a group the kernel never stops (an orphaned one).
    bool (*stopUntilContinued)();
};

constexpr long Interrupted = -2;

// The services in use; the real host's until Install replaces them.
const Services& Current();
void Install(const Services& services);
// The real host, for a test host to start from.
const Services& Real();

// A program started with descriptor 0, 1 or 2 closed ("kova >&-") would
// hand that number to the next file it opens (the terminal, a directory),
// and its output would land there. Each closed one is taken by /dev/null
// opened for reading only, so that writes to it still fail (EBADF), as
// they would on the closed descriptor, and reads find the end of input.
void TakeClosedStandardDescriptors();

// WriteAllThrough (write_all.h) with the services in use: all of `data` to
// `fd`, across short writes and signals. Async-signal-safe with the real
// host.
Status WriteOut(int fd, const char* data, std::size_t size);

}  // namespace host
