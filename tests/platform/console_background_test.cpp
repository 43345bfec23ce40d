// Where a terminal's background turns from dark to light: the relative
// luminance of its OSC 11 colour against one half.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/console/background.h"

namespace {

// Colours whose luminance lies just either side of 0.5. Some are light
// only to a curve of x squared, which is no stand-in for the sRGB one; the
// pure colours hold each channel's weight.
TEST(BackgroundLuminance, ColoursNearOneHalfFallOnTheRightSide) {
    struct Case {
        const char* rgb;
        bool light;
    };
    const Case cases[] = {
        {"b0/b0/b0", false},        // 0.434
        {"b4/b4/b4", false},        // 0.456; 0.520 as x squared
        {"bb/bb/bb", false},        // 0.497
        {"bc/bc/bc", true},         // 0.503
        {"bc3f/bc3f/bc3f", false},  // 0.49999
        {"bc40/bc40/bc40", true},   // 0.50001
        {"00/ff/00", true},         // green alone: 0.715
        {"ff/00/ff", false},        // red and blue: 0.285
        {"ff/95/ff", false},        // 0.4997
        {"ff/96/ff", true},         // 0.503
        {"00/d4/00", false},        // 0.471; 0.505 as x squared
        {"00/d9/00", false},        // 0.496
        {"00/da/00", true},         // 0.501
    };
    for (const Case& c : cases) {
        std::string bytes = std::string("\x1b]11;rgb:") + c.rgb + "\a";
        EXPECT_EQ(term::TakeBackgroundAnswer(&bytes), std::optional<bool>(c.light)) << c.rgb;
        EXPECT_EQ(bytes, "") << "the answer is taken out";
    }
}

}  // namespace
