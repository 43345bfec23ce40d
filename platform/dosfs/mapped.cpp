// Room for a directory's host names, mapped from the host chunk by chunk,
// so that each chunk given back leaves the process at once.
#include <sys/mman.h>

#include <new>

#include "platform/dosfs/internal.h"

namespace dos {

void* MapRoom(std::size_t bytes, bool filled) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | (filled ? MAP_POPULATE : 0);
    void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (room == MAP_FAILED) throw std::bad_alloc();
    return room;
}

void UnmapRoom(void* room, std::size_t bytes) {
    munmap(room, bytes);
}

}  // namespace dos
