// Memory that may run out, served by the host (tests make it run out).
#include "platform/console/memory.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/console/host.h"

namespace dos {

void* TryAllocate(std::size_t bytes) {
    return host::Current().allocate(bytes);
}

void Release(void* block) {
    if (block != nullptr) host::Current().release(block);
}

}  // namespace dos

namespace {

// Below a certain limit the host gives a program too little memory even for
// the constructors that run before main, and an exception there can only
// abort it. So the first thing to run takes a little of the heap and gives
// it back, where those constructors will find it; when even that fails the
// program ends before it has touched the terminal. Less than the size the
// host serves apart from the heap, so that it stays in the heap once freed.
constexpr std::size_t StartRoom = 120 * 1024;

__attribute__((constructor(101))) void EnsureRoomToStart(int argc, char** argv) {
    void* room = std::malloc(StartRoom);
    if (room != nullptr) {
        std::free(room);
        return;
    }
    const char* name = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    constexpr char text[] = ": not enough memory\n";
    (void)!write(STDERR_FILENO, name, std::strlen(name));
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    _exit(1);
}

}  // namespace
