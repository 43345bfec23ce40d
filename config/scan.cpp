// Reading the numbers that the user types at the tool's prompts.
#include "config/scan.h"

#include <cstdint>

static bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

std::int16_t ScanDecimal16(const char* text, std::int16_t none) {
    const char* p = text;
    while (IsScanSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (!IsDecimalDigit(*p)) return none;
    // Accumulate in a wider type and stop growing once past the 16-bit range:
    // the exact size of a huge number does not matter, only that it is too big.
    std::int32_t value = 0;
    for (; IsDecimalDigit(*p); ++p) {
        if (value <= INT16_MAX + 1) value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(value);
}
