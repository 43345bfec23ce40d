// Writing a whole buffer to a file descriptor.
#include "platform/console/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace host {

namespace {

long RawWrite(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

}  // namespace

bool WriteAllThrough(WriteCall write, int fd, const char* data, std::size_t size) {
    while (size > 0) {
        long n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    return WriteAllThrough(RawWrite, fd, data, size);
}

}  // namespace host
