// Memory that may run out, served by the host (tests make it run out).
#include "platform/console/memory.h"

#include "platform/console/host.h"

namespace dos {

void* TryAllocate(std::size_t bytes) {
    return host::Current().allocate(bytes);
}

void Release(void* block) {
    if (block != nullptr) host::Current().release(block);
}

}  // namespace dos
