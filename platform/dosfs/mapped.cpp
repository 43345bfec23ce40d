// Room for a directory's names and records, mapped from the host block by
// block, so that each block given back leaves the process at once.
#include <sys/mman.h>

#include <new>

#include "platform/dosfs/internal.h"

namespace dos {

void* MapRoom(std::size_t bytes) {
    void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) throw std::bad_alloc();
    return room;
}

void UnmapRoom(void* room, std::size_t bytes) {
    munmap(room, bytes);
}

}  // namespace dos
