// Text comparison with a..z folded to A..Z, as the orders and the colour table compare.
#include "lister/textcmp.h"

#include "common/ascii.h"

namespace {
// Only ASCII letters fold: code page 437 letters above 127 keep their order.
int Folded(unsigned char c) {
    return static_cast<unsigned char>(UpperAscii(static_cast<char>(c)));
}
}  // namespace

int TextCompare(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (; *x != 0 && *y != 0; ++x, ++y) {
        int diff = Folded(*x) - Folded(*y);
        if (diff != 0) return diff;
    }
    return Folded(*x) - Folded(*y);
}
