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
};

// Decodes the key at the front of `bytes` (not empty). `moreMayCome` says
// whether more bytes may still arrive soon; when they may, an unfinished
// escape sequence asks for them instead of being decided.
Decoded DecodeKey(std::string_view bytes, bool moreMayCome);

}  // namespace keys
