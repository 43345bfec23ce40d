// The "%d" scan of slot and colour answers.
#include "config/scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ScanCase {
    const char* text;
    int expected;
};

// Each case passes -99 as the fallback, so -99 in the table marks text with no digits after the
// optional blanks and sign. Values past the 16-bit range clamp to 32767 or -32768, as "32768" and
// "-32769" show.
TEST(ScanDecimal16, ReadsLikePercentDWithoutOverflowing) {
    const std::vector<ScanCase> cases = {
        {"", -99},
        {"abc", -99},
        {"5", 5},
        {"  \t12", 12},
        {"07x", 7},
        {"+3", 3},
        {"-4", -4},
        {"-", -99},
        {"- 4", -99},
        {" 1 2", 1},
        {"32767", 32767},
        {"32768", 32767},
        {"-32768", -32768},
        {"-32769", -32768},
        {"99999999999", 32767},
        {"-99999999999999999999", -32768},
        {"000000000000000000000000005", 5},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(ScanDecimal16(c.text, -99), c.expected) << '"' << c.text << '"';
}

}  // namespace
