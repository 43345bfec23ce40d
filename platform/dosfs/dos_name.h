// The DOS name given to a host entry, as a directory's records hold it.
#pragma once

#include <cstddef>

#include "platform/dosfs/blocks.h"

namespace dos {

// Room for any DOS name given out: 8.3 names, labels, and aliases whose
// number has grown to nine digits.
constexpr std::size_t DosNameSize = 16;

struct DosName {
    char text[DosNameSize];  // zero-terminated
};

using DosNames = Blocks<DosName>;

}  // namespace dos
