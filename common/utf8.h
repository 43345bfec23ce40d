// Reading UTF-8, the host's encoding of names, paths and messages.
#pragma once

#include <cstddef>
#include <string_view>

namespace utf8 {

// One UTF-8 character from text[*pos]; advances *pos. Returns -1 for a byte
// that does not start a valid, shortest-form sequence (it alone is consumed):
// overlong forms and surrogates, which some decoders let through, included.
long Decode(std::string_view text, std::size_t* pos);

}  // namespace utf8
