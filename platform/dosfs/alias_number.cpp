// Writing a numbered short alias.
#include "platform/dosfs/alias_number.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace dos {

namespace {

constexpr std::uint32_t LargestDecimal = 999999;
// Five base-36 places: 36^5 = 60,466,176 numbers behind each leading letter.
constexpr std::uint32_t Base36Span = 36u * 36 * 36 * 36 * 36;

// The number's places, most significant first, and how many there are.
std::size_t NumberText(std::uint32_t number, char* text) {
    char digits[12];
    std::size_t count = 0;
    if (number <= LargestDecimal) {
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
    } else {
        // Counted from 1,000,000 and wrapped after 26 letters. For example, 1,000,037 gives past
        // 37, whose places come out as 1, 1, 0, 0, 0 and then the letter A, so the text reads
        // A00011.
        std::uint32_t past = (number - LargestDecimal - 1) % (26 * Base36Span);
        for (int i = 0; i < 5; ++i, past /= 36)
            digits[count++] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[past % 36];
        digits[count++] = static_cast<char>('A' + past);
    }
    // The places were made least significant first, so they are reversed here.
    for (std::size_t i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    return count;
}

}  // namespace

int AliasNumberForm(std::uint32_t number) {
    int form = 1;
    // Adds a place for each power of ten the number reaches. 999,999 stops at 6, and anything from
    // 1,000,000 on stops at the lettered form, 7.
    for (std::uint32_t first = 10; number >= first && form < LetteredForm; first *= 10) ++form;
    return form;
}

// A lettered number takes six places, as the largest decimal ones do.
std::size_t AliasBaseLength(const char* base, std::uint32_t number) {
    // The lettered form counts as six places, like 999,999. That leaves 7 - 6 = 1 base character,
    // so with the "~" the name part is 8.
    auto places = static_cast<std::size_t>(std::min(AliasNumberForm(number), 6));
    return std::min<std::size_t>(7 - places, std::strlen(base));
}

void AliasWithNumber(const char* base, const char* ext, std::uint32_t number, char* alias) {
    char digits[12];
    std::size_t digitCount = NumberText(number, digits);
    std::size_t length = AliasBaseLength(base, number);
    std::memcpy(alias, base, length);
    alias[length++] = '~';
    std::memcpy(alias + length, digits, digitCount);
    length += digitCount;
    if (ext[0] != '\0') {
        alias[length++] = '.';
        for (; *ext != '\0'; ++ext) alias[length++] = *ext;
    }
    // The caller's room holds 12 characters and this zero.
    alias[length] = '\0';
}

}  // namespace dos
