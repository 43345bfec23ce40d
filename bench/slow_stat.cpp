// A library the benchmark preloads into both programs it compares, so that
// every stat waits first, as on a network or FUSE file system, where a stat
// costs a round trip rather than a lookup in memory. KORVALA_STAT_DELAY_US
// says how long (default 1000 microseconds). Built only for the benchmark.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

namespace {

long DelayMicros() {
    static const long micros = [] {
        const char* text = std::getenv("KORVALA_STAT_DELAY_US");
        return text ? std::atol(text) : 1000L;
    }();
    return micros;
}

void Wait() {
    long micros = DelayMicros();
    timespec left{micros / 1000000, (micros % 1000000) * 1000};
    while (nanosleep(&left, &left) != 0) {
    }
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fstatat(int dirFd, const char* path, struct stat* info, int flags) noexcept {
    static auto real = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    Wait();
    return real(dirFd, path, info, flags);
}

int fstatat64(int dirFd, const char* path, struct stat64* info, int flags) noexcept {
    static auto real = Next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    Wait();
    return real(dirFd, path, info, flags);
}

int stat(const char* path, struct stat* info) noexcept {
    static auto real = Next<int (*)(const char*, struct stat*)>("stat");
    Wait();
    return real(path, info);
}

int lstat(const char* path, struct stat* info) noexcept {
    static auto real = Next<int (*)(const char*, struct stat*)>("lstat");
    Wait();
    return real(path, info);
}

int statx(int dirFd, const char* path, int flags, unsigned mask, struct statx* info) noexcept {
    static auto real = Next<int (*)(int, const char*, int, unsigned, struct statx*)>("statx");
    Wait();
    return real(dirFd, path, flags, mask, info);
}

}  // extern "C"
