// Reading the numbers that the user types at the tool's prompts.
#include "config/scan.h"

#include <cstdint>

#include "common/decimal.h"

static bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::int16_t ScanDecimal16(const char* text, std::int16_t none) {
    const char* p = text;
    while (IsScanSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // Held just past the 16-bit range, so that -32768 still reads and
    // anything bigger is clamped below.
    DecimalPrefix magnitude = ReadDecimalPrefix(p, long{INT16_MAX} + 1);
    if (magnitude.digits == 0) return none;
    long value = negative ? -magnitude.value : magnitude.value;
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(value);
}
