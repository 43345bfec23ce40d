// The real host's file-system calls, and reading a directory's entries
// through whichever calls are installed.
#include "platform/dosfs/disk.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace disk {

namespace {

host::Status OpenDirectoryFd(void*, const char* path, int* fd) {
    *fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return *fd < 0 ? host::Failed() : host::Done;
}

host::Status ReadEntries(void*, int fd, void* buffer, std::size_t size, std::size_t* filled) {
    long n;
    do n = ::syscall(SYS_getdents64, fd, buffer, size);
    while (n < 0 && errno == EINTR);
    *filled = n < 0 ? 0 : static_cast<std::size_t>(n);
    return n < 0 ? host::Failed() : host::Done;
}

host::Status StatAtHost(void*, int dirFd, const char* path, struct stat* info, int flags) {
    return ::fstatat(dirFd, path, info, flags) == 0 ? host::Done : host::Failed();
}

const Services RealServices = {
    .context = nullptr,
    .openDirectory = OpenDirectoryFd,
    .readEntries = ReadEntries,
    .statAt = StatAtHost,
};
Services Installed = RealServices;

// The layout getdents64 fills; glibc gives no declaration of its own.
struct LinuxDirent64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A small directory takes one small read; a large one earns larger reads,
// so that it costs fewer calls, up to a size whose fresh pages do not cost
// more than the calls they would save.
constexpr std::size_t FirstRead = 32 << 10;
constexpr std::size_t LargestRead = 256 << 10;

}  // namespace

const Services& Current() {
    return Installed;
}

void Install(const Services& services) {
    Installed = services;
}

const Services& Real() {
    return RealServices;
}

host::Status OpenDirectory(const char* path, host::FdHandle* dir) {
    const Services& services = Current();
    int fd = -1;
    if (host::Status opened = services.openDirectory(services.context, path, &fd); !opened.Ok())
        return opened;
    *dir = host::FdHandle(fd);
    return host::Done;
}

host::Status ForEachEntryImpl(int dirFd, int (*each)(const Entry&, void*), void* context) {
    const Services& services = Current();
    // Records are 8-byte aligned within the buffer, and the buffer must be too.
    std::size_t size = FirstRead;
    auto buffer = std::make_unique_for_overwrite<std::uint64_t[]>(size / sizeof(std::uint64_t));
    for (;;) {
        std::size_t filled = 0;
        host::Status read =
            services.readEntries(services.context, dirFd, buffer.get(), size, &filled);
        if (!read.Ok()) return read;
        if (filled == 0) return host::Done;
        const char* bytes = reinterpret_cast<const char*>(buffer.get());
        for (std::size_t at = 0; at < filled;) {
            const auto* record = reinterpret_cast<const LinuxDirent64*>(bytes + at);
            at += record->d_reclen;
            if (IsDotOrDotDot(record->d_name)) continue;
            if (int stop = each({record->d_name, record->d_type}, context)) return {stop};
        }
        if (size < LargestRead) {
            size *= 2;
            buffer = std::make_unique_for_overwrite<std::uint64_t[]>(size / sizeof(std::uint64_t));
        }
    }
}

}  // namespace disk
