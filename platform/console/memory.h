// Memory that may run out: the blocks a program asks the host for when it
// has an answer to "no memory" (a message and a clean end) rather than a
// crash.
#pragma once

#include <cstddef>

namespace dos {

// A block of `bytes`, or nullptr when the host has no memory left.
void* TryAllocate(std::size_t bytes);
// Gives back a block from TryAllocate; nullptr is allowed.
void Release(void* block);

}  // namespace dos
