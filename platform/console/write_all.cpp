// Writing a whole buffer to a file descriptor.
#include "platform/console/write_all.h"

#include <cerrno>

namespace host {

Status WriteAllThrough(WriteCall write, int fd, const char* data, std::size_t size) {
    while (size > 0) {
        long n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed();
        if (n == 0) return Status{ENOSPC};
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return Done;
}

}  // namespace host
