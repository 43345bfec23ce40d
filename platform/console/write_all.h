// Writing a whole buffer to a file descriptor, across short writes and
// interrupted calls.
#pragma once

#include <cstddef>

namespace host {

// True when every byte was written. On failure errno tells why. Uses only
// write(2), so a signal handler may call it.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace host
