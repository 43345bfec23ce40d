// The one key decoder: terminal bytes in, DOS key codes out.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace keys {

struct Decoded {
    size_t used = 0;         // bytes taken from the front of the input
    std::vector<int> codes;  // none (a swallowed sequence), one, or 0 + scan code
    bool needMore = false;   // an escape sequence may still be arriving
    // With needMore: how many front bytes are already known to be part of
    // the unfinished sequence, to be passed back as `resumeAt` once more
    // bytes came, so that a long sequence is read once, not again per read.
    size_t scanned = 0;
};

// Decodes the key at the front of `bytes` (not empty). `moreMayCome` says
// whether more bytes may still arrive soon; when they may, an unfinished
// escape sequence asks for them instead of being decided. `resumeAt` is the
// `scanned` of the previous answer for the same front (0 for a new one):
// the bytes before it are not examined again.
Decoded DecodeKey(std::string_view bytes, bool moreMayCome, size_t resumeAt = 0);

}  // namespace keys
