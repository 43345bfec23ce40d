// Room for a directory's host names, mapped from the host chunk by chunk,
// so that each chunk given back leaves the process at once.
#include "platform/dosfs/chunks.h"

#include <sys/mman.h>

#include <new>

namespace dos {

NameChunk MapChunk(std::size_t size, bool filled) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | (filled ? MAP_POPULATE : 0);
    void* chunk = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (chunk == MAP_FAILED) throw std::bad_alloc();
    return NameChunk(static_cast<char*>(chunk), ChunkUnmap{size});
}

void ChunkUnmap::operator()(char* chunk) const {
    munmap(chunk, size);
}

}  // namespace dos
