// UTF-8 as host names and typed keys come in: one decoder for both, strict
// about what it accepts, so that a byte that is no UTF-8 is never read as a
// character it does not stand for.
#pragma once

#include <cstddef>
#include <string_view>

namespace utf8 {

// Bytes in a sequence that starts with `lead`: 1 for ASCII, 2 to 4, 0 when
// it starts none (a continuation byte, an overlong or out-of-range lead).
std::size_t SequenceLength(unsigned char lead);

bool IsContinuation(char c);

// One character from text[*pos]; advances *pos. -1 for a byte that does not
// start a valid, shortest-form sequence (it alone is consumed).
long Decode(std::string_view text, std::size_t* pos);

}  // namespace utf8
