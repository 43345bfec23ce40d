// Number scanning for the tool's answers (slot and colour numbers), as the
// C library's "%d" conversion reads them, without its undefined behaviour on
// overflow.
#pragma once

#include <cstdint>

// Skips leading white space, takes an optional sign and the decimal digits
// behind it. A text with no digits there gives `none`. A value beyond the
// 16-bit range saturates at its limit, so callers refuse it like any other
// number outside their range.
std::int16_t ScanDecimal16(const char* text, std::int16_t none);
