// Sorting a directory's entries by their host names' bytes, on keys that
// hold the first bytes of each name (name_sort.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dosfs/dir.h"

namespace dos {

// The sort key of an entry: the first bytes of its name, read as one
// number, decide most comparisons without reaching into the names. Packed:
// the keys of a large directory sit beside all its names.
struct __attribute__((packed)) SortKey {
    std::uint64_t prefix;  // the name's first 8 bytes, big-endian, zero-padded
    std::uint32_t index;   // of the entry
};

// The key prefix of a name: its first 8 bytes, zero-padded.
std::uint64_t PrefixOf(const char* name);

// Sorts the keys of `dir`'s entries, each made from its name's start, into
// the order of the names' bytes, on `threads` threads (the caller's own
// among them). The order is the same whatever the number of threads.
void SortKeys(SortKey* first, SortKey* last, const HostDirectory& dir, unsigned threads);

}  // namespace dos
