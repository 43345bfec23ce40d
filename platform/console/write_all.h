// Writing a whole buffer to a file descriptor, across short writes and
// interrupted calls.
#pragma once

#include <cstddef>

namespace host {

// One write(2)-shaped call: bytes written, or -1 with errno set.
using WriteCall = long (*)(int fd, const char* data, std::size_t size);

// True when every byte went through `write`. On failure errno tells why; a
// write that takes nothing counts as a full device rather than looping.
bool WriteAllThrough(WriteCall write, int fd, const char* data, std::size_t size);

// The same straight through write(2), so a signal handler may call it.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace host
