// Reads and writes of the lister's file at fixed places, and the save's lock.
#include "platform/dosfs/file_io.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

long ReadFileAt(int fd, off_t at, char* buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t got = ::pread(fd, buffer + done, length - done, at + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

off_t SizeOfFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? info.st_size : -1;
}

int LockForSave(int fd, const std::string& path, bool* stillNamed) {
    if (::flock(fd, LOCK_EX) != 0) return errno;
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) != 0) return errno;
    // A name that no longer stands for anything is left to the save itself.
    *stillNamed = ::stat(path.c_str(), &named) != 0 ||
                  (opened.st_dev == named.st_dev && opened.st_ino == named.st_ino);
    return 0;
}

int WriteAtAndSync(int fd, off_t at, const char* bytes, std::size_t length) {
    ssize_t put = ::pwrite(fd, bytes, length, at);
    if (put < 0) return errno;
    if (static_cast<std::size_t>(put) != length) return EIO;
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace dos
