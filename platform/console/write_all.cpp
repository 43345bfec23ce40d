// Writing a whole buffer to a file descriptor.
#include "platform/console/write_all.h"

#include <cerrno>

namespace host {

// A write that takes nothing would otherwise loop forever.
Status WriteAllThrough(WriteCall write, int fd, const char* data, std::size_t size,
                       GiveUpCheck giveUp) {
    while (size > 0) {
        long n = write(fd, data, size);
        // EINTR falls through here, so the call is retried after the give-up check.
        if (n < 0 && errno != EINTR) return Failed();
        if (n == 0) return Status{ENOSPC};
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        // Asked after an interrupted write too, but never once the last byte has gone out.
        if (size > 0 && giveUp != nullptr && giveUp()) return Status{EAGAIN};
    }
    return Done;
}

}  // namespace host
