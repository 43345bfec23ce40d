// Writing a whole buffer to a file descriptor, across short writes and
// interrupted calls.
#pragma once

#include <cstddef>

#include "platform/status.h"

namespace host {

// One write(2)-shaped call: bytes written, or -1 with errno set.
using WriteCall = long (*)(int fd, const char* data, std::size_t size);

// Asked whenever bytes are left after a write, a broken one included:
// true gives up on the rest.
using GiveUpCheck = bool (*)();

// Done when every byte went through `write`; a write that takes nothing
// counts as a full device rather than looping. `giveUp` (none: never) ends
// the loop early with EAGAIN. Async-signal-safe when `write` is.
Status WriteAllThrough(WriteCall write, int fd, const char* data, std::size_t size,
                       GiveUpCheck giveUp = nullptr);

}  // namespace host
