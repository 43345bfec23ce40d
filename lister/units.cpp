// Sizes in full or in units of 1,024, for fields of the console's listing.
#include "lister/units.h"

#include <cstdio>

namespace {

constexpr char UnitLetters[] = "KMGTP";

std::string Digits(std::int64_t value, bool commas) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    if (!commas) return text;
    return FormatNumber(value);
}

// Divided by `unit`, rounded up, without overflowing near the largest value.
std::int64_t CeilDiv(std::int64_t value, std::int64_t unit) {
    return value / unit + (value % unit != 0 ? 1 : 0);
}

}  // namespace

std::string FormatNumber(std::int64_t value) {
    char digits[32];
    int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    int lead = length % 3 == 0 ? 3 : length % 3;
    std::string text;
    for (int i = 0; i < length; ++i) {
        if (i > 0 && i >= lead && (i - lead) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string FittedSize(std::int64_t value, int width, bool commas) {
    std::string text = Digits(value, commas);
    std::int64_t unit = 1;
    for (const char* letter = UnitLetters; text.size() > static_cast<size_t>(width) && *letter;
         ++letter) {
        unit *= 1024;
        text = Digits(CeilDiv(value, unit), commas) + *letter;
    }
    return text;
}

std::string InUnit(std::int64_t value, int unit) {
    if (unit <= 0) return FormatNumber(value);
    std::int64_t divisor = std::int64_t{1} << (10 * unit);
    return FormatNumber(CeilDiv(value, divisor)) + UnitLetters[unit - 1];
}
