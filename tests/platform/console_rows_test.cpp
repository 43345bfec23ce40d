// The model's height stays within 3..1000 rows whatever the host claims: a
// wild LINES once overflowed the lister's 16-bit row counts or cost
// gigabytes of cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/console/screen.h"
#include "platform/console/terminal.h"
#include "tests/support/test_host.h"

namespace {

TEST(ConsoleRows, ModelHeightIsKeptWithinThreeToAThousand) {
    struct Case {
        int asked;
        int kept;
    };
    const Case cases[] = {{-7, 3},  {0, 3},       {1, 3},       {2, 3},        {3, 3},
                          {25, 25}, {1000, 1000}, {1001, 1000}, {40000, 1000}, {26843546, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("asked " + std::to_string(c.asked));
        testhost::StartForTest(c.asked, true);
        EXPECT_EQ(screen::Rows(), c.kept);
        testhost::StartForTest(c.asked, true);  // a second start keeps the same
        EXPECT_EQ(screen::Rows(), c.kept);
    }
}

// With no terminal (as under ctest), LINES gives the height.
TEST(ConsoleRows, LinesIsReadSafelyAndKeptWithinTheRange) {
    struct Case {
        const char* lines;  // nullptr: unset
        int rows;
    };
    const Case cases[] = {
        {nullptr, 25},   {"", 25},           {"abc", 25},        {"0", 25},
        {"-5", 25},      {"40x", 25},        {"2", 3},           {"50", 50},
        {"40000", 1000}, {"26843546", 1000}, {"10000000", 1000}, {"99999999999999999999999", 1000},
    };
    const char* saved = std::getenv("LINES");
    std::string keep = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines ? c.lines : "(unset)");
        if (c.lines)
            setenv("LINES", c.lines, 1);
        else
            unsetenv("LINES");
        EXPECT_EQ(term::ScreenRowsFromHost(), c.rows);
    }
    if (saved)
        setenv("LINES", keep.c_str(), 1);
    else
        unsetenv("LINES");
}

}  // namespace
