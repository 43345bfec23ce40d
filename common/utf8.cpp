// Reading UTF-8, the host's encoding of names, paths and messages.
#include "common/utf8.h"

#include <cstdint>

namespace utf8 {

long Decode(std::string_view text, std::size_t* pos) {
    auto lead = static_cast<unsigned char>(text[*pos]);
    // The lead byte's high bits give the length: 0xE2 matches 1110xxxx, so 3; a continuation byte
    // (10xxxxxx) or 0xF8 and above gives 0 and is refused.
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (length == 0 || *pos + length > text.size()) {
        ++*pos;
        return -1;
    }
    // The mask keeps the lead's payload bits: length 2 gives 0x7F >> 2 = 0x1F, five bits.
    std::uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[*pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++*pos;
            return -1;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    // Indexed by length: "C0 80" decodes to 0, below Smallest[2] = 0x80, so it is overlong.
    static constexpr std::uint32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++*pos;
        return -1;
    }
    *pos += length;
    return static_cast<long>(value);
}

}  // namespace utf8
