// Sizes in full or in units of 1,024, for fields of the console's listing.
#include "lister/units.h"

namespace {

constexpr char UnitLetters[] = "KMGTP";

// The decimal digits of `value`, a '-' first when it is negative, as "%lld"
// writes them; their count. Written by hand: a listing formats a number or
// two for every entry.
size_t PlainDigits(std::int64_t value, char* text) {
    // The magnitude is unsigned, so that the most negative value has one.
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) magnitude = 0 - magnitude;
    char reversed[20];
    size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t length = 0;
    if (value < 0) text[length++] = '-';
    while (count > 0) text[length++] = reversed[--count];
    text[length] = '\0';
    return length;
}

// Divided by `unit`, rounded up, without overflowing near the largest value.
std::int64_t CeilDiv(std::int64_t value, std::int64_t unit) {
    return value / unit + (value % unit != 0 ? 1 : 0);
}

}  // namespace

size_t FormatNumber(std::int64_t value, char* text) {
    char digits[NumberSize];
    size_t length = PlainDigits(value, digits);
    size_t lead = length % 3 == 0 ? 3 : length % 3;
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        if (i > 0 && i >= lead && (i - lead) % 3 == 0) text[written++] = ',';
        text[written++] = digits[i];
    }
    text[written] = '\0';
    return written;
}

std::string FormatNumber(std::int64_t value) {
    char text[NumberSize];
    size_t length = FormatNumber(value, text);
    return std::string(text, length);
}

size_t Digits(std::int64_t value, bool commas, char* text) {
    return commas ? FormatNumber(value, text) : PlainDigits(value, text);
}

size_t FittedSize(std::int64_t value, int width, bool commas, char* text) {
    size_t length = Digits(value, commas, text);
    std::int64_t unit = 1;
    for (const char* letter = UnitLetters; length > static_cast<size_t>(width) && *letter;
         ++letter) {
        unit *= 1024;
        length = Digits(CeilDiv(value, unit), commas, text);
        text[length++] = *letter;
        text[length] = '\0';
    }
    return length;
}

std::string FittedSize(std::int64_t value, int width, bool commas) {
    char text[NumberSize];
    size_t length = FittedSize(value, width, commas, text);
    return std::string(text, length);
}

std::string InUnit(std::int64_t value, int unit) {
    if (unit <= 0) return FormatNumber(value);
    std::int64_t divisor = std::int64_t{1} << (10 * unit);
    return FormatNumber(CeilDiv(value, divisor)) + UnitLetters[unit - 1];
}
