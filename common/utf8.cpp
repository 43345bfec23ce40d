// Overlong forms, surrogates and code points past U+10FFFF are refused: each
// would let two byte strings stand for one character.
#include "common/utf8.h"

#include <cstdint>

namespace utf8 {

std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

long Decode(std::string_view text, std::size_t* pos) {
    auto lead = static_cast<unsigned char>(text[*pos]);
    std::size_t length = SequenceLength(lead);
    if (length == 0 || *pos + length > text.size()) {
        ++*pos;
        return -1;
    }
    std::uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(text[*pos + i])) {
            ++*pos;
            return -1;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[*pos + i]) & 0x3Fu);
    }
    static constexpr std::uint32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++*pos;
        return -1;
    }
    *pos += length;
    return static_cast<long>(value);
}

}  // namespace utf8
