// The lister on screens that the host claims are impossibly tall: the model
// is kept at 1,000 rows, so the viewer's 16-bit row counts never wrap.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/screen.h"
#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

const std::string End = "\x1b[F";
const std::string Up = "\x1b[A";

// A height of 40,000 once made ScreenRows negative, opened the viewer on a
// one-file listing and read before its line table on End, Up.
TEST(ListerRows, WildHeightsListAndViewWithinAThousandRows) {
    struct Case {
        int files;
        int asked;
        const char* statusRow;  // row 999 after End, Up, q and the closing line end
    };
    const Case cases[] = {
        {1, 40000, ""},
        {1, 26843546, ""},
        {1200, 40000,  // with . and .., 1,208 lines
         "Use Up/Down arrow keys to scroll, space for next screen, q to quit (1207/1208)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.files) + " files, " + std::to_string(c.asked) + " rows");
        TempTree tree;
        for (int i = 0; i < c.files; ++i) tree.File("f" + std::to_string(i) + ".txt");
        ResetListerGlobals();
        SetKova(nullptr);
        testhost::StartForTest(c.asked, true);
        testhost::ScriptKeys(End + Up + "q");
        EXPECT_EQ(RunKova({tree.DosPath(), "/o", "/1"}), 0);
        EXPECT_EQ(screen::Rows(), 1000);
        EXPECT_EQ(Trimmed(999), c.statusRow);
    }
}

}  // namespace
