// The real host: each service as the system call that serves it.
#include "platform/console/host.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/console/signals.h"
#include "platform/console/write_all.h"
#include "platform/fd_handle.h"

namespace host {

namespace {

long WriteFd(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

long ReadInput(int fd, char* buffer, std::size_t size, int millis) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, millis);
    if (ready < 0 && errno == EINTR) return Interrupted;
    if (ready <= 0) return -1;
    // A read the kernel stopped (SIGTTIN: we were put in the background)
    // is broken by SIGCONT after fg; the console must set its modes and
    // draw again before it waits, so it is not simply read again.
    ssize_t n = ::read(fd, buffer, size);
    if (n < 0 && errno == EINTR) return Interrupted;
    return n < 0 ? 0 : n;
}

long ReadStdin(char* buffer, std::size_t size, int millis) {
    return ReadInput(STDIN_FILENO, buffer, size, millis);
}

void SleepSeconds(int seconds) {
    timespec left{seconds, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void* Allocate(std::size_t bytes) {
    return std::malloc(bytes);
}

void Release(void* block) {
    std::free(block);
}

// Opened once and kept for the whole run: the restore at exit, registered
// after it, still writes to it before it closes.
int OpenTerminal() {
    static const FdHandle terminal(open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC));
    return terminal.Get();
}

int OpenTerminalInput() {
    return open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

int TerminalRows(int fd) {
    winsize size{};
    if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0) return size.ws_row;
    return 0;
}

int TerminalColumns(int fd) {
    winsize size{};
    if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0) return size.ws_col;
    return 0;
}

bool IsTerminal(int fd) {
    return isatty(fd) != 0;
}

// An fd opened from /dev/tty reports the generic device, not the terminal
// behind it; tcgetsid succeeds only on our controlling terminal.
bool IsControllingTerminal(int fd) {
    return isatty(fd) != 0 && tcgetsid(fd) != -1;
}

bool InForeground(int fd) {
    pid_t foreground = tcgetpgrp(fd);
    return foreground != -1 && foreground == getpgrp();
}

void NothingToDo() {}

Status GetModes(int fd, struct termios* modes) {
    return tcgetattr(fd, modes) == 0 ? Done : Failed();
}

Status SetModes(int fd, const struct termios& modes) {
    return tcsetattr(fd, TCSANOW, &modes) == 0 ? Done : Failed();
}

const char* TerminalType() {
    return std::getenv("TERM");
}

// Read once, and LC_CTYPE set back to "C" at once: the programs' own case
// folding and byte tests must not change with the user's locale.
const char* LocaleCharset() {
    static const std::string codeset = [] {
        if (std::setlocale(LC_CTYPE, "") == nullptr) return std::string("ANSI_X3.4-1968");
        std::string name = nl_langinfo(CODESET);
        std::setlocale(LC_CTYPE, "C");
        return name;
    }();
    return codeset.c_str();
}

bool LocaleIsUtf8() {
    std::string codeset = LocaleCharset();
    for (char& c : codeset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return codeset == "utf-8" || codeset == "utf8";
}

bool SameTerminal(int a, int b) {
    struct stat first {
    }, second{};
    return isatty(a) != 0 && isatty(b) != 0 && fstat(a, &first) == 0 && fstat(b, &second) == 0 &&
           first.st_rdev == second.st_rdev;
}

Status GiveBackKeys(const char* bytes, std::size_t size) {
    FdHandle terminal(open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!terminal.IsOpen()) return Failed();
    for (std::size_t i = 0; i < size; ++i)
        if (ioctl(terminal.Get(), TIOCSTI, bytes + i) != 0) return Failed();
    return Done;
}

// One write that waits at most a moment for room; a caller that wants all
// of its bytes calls again while each call takes some (WriteAllThrough).
// Non-blocking for the time being only: the descriptor keeps its flags for
// whoever shares it.
long WriteBriefly(int fd, const char* data, std::size_t size) {
    constexpr int MomentMillis = 200;
    int flags = fcntl(fd, F_GETFL);
    if (flags == -1) return -1;
    if ((flags & O_NONBLOCK) == 0) (void)fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        int ready = poll(&p, 1, MomentMillis);
        if (ready > 0)
            n = ::write(fd, data, size);
        else if (ready == 0)
            errno = EAGAIN;  // it took nothing in time
    }
    int error = errno;
    if ((flags & O_NONBLOCK) == 0) (void)fcntl(fd, F_SETFL, flags);
    errno = error;
    return n;
}

bool StopUntilContinued() {
    struct sigaction current {};
    sigset_t blocked;
    if (sigaction(SIGTTOU, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return false;
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGTTOU) == 1)
        return false;
    long before = signals::Continues();
    // The whole group, as the kernel stops it: the job's other processes
    // would otherwise go on without it.
    if (kill(0, SIGTTOU) != 0) return false;
    return signals::Continues() != before;
}

constexpr Services RealServices{
    .write = WriteFd,
    .readKeys = ReadStdin,
    .sleepSeconds = SleepSeconds,
    .allocate = Allocate,
    .release = Release,
    .openTerminal = OpenTerminal,
    .terminalRows = TerminalRows,
    .terminalColumns = TerminalColumns,
    .isTerminal = IsTerminal,
    .isControllingTerminal = IsControllingTerminal,
    .inForeground = InForeground,
    .programEnded = NothingToDo,
    .getModes = GetModes,
    .setModes = SetModes,
    .openTerminalInput = OpenTerminalInput,
    .readInput = ReadInput,
    .catchSignals = signals::InstallHandlers,
    .terminalType = TerminalType,
    .localeIsUtf8 = LocaleIsUtf8,
    .localeCharset = LocaleCharset,
    .sameTerminal = SameTerminal,
    .giveBackKeys = GiveBackKeys,
    .writeBriefly = WriteBriefly,
    .stopUntilContinued = StopUntilContinued,
};

// Constant-initialised, so a test host installed by a static initialiser
// elsewhere is never overwritten.
Services InUse = RealServices;

}  // namespace

const Services& Current() {
    return InUse;
}

void Install(const Services& services) {
    InUse = services;
}

const Services& Real() {
    return RealServices;
}

void TakeClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        FdHandle taken(open("/dev/null", O_RDONLY));
        if (taken.Get() == fd)
            (void)taken.Disown();  // it took the closed number itself: keep it
        else if (taken.IsOpen())
            dup2(taken.Get(), fd);
    }
}

Status WriteOut(int fd, const char* data, std::size_t size) {
    return WriteAllThrough(InUse.write, fd, data, size);
}

}  // namespace host
