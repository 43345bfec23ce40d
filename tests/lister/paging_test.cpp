// The paged listing: pauses, the prompt and quitting.
#include <gtest/gtest.h>

#include "tests/lister/listing_fixture.h"

using namespace testing_lister;

namespace {

const std::string Prompt = "<Press Any Key To Continue, Q to quit>";

struct PauseCase {
    const char* what;
    int rows;  // screen height; the listing below has 13 lines
    int pauseMode;
    std::string keys;
    int status;        // NoExit: the listing returned to its caller
    int prompts;       // how many prompts were written
    bool listedToEnd;  // the free-space line was reached
};

TEST(Paging, PromptAfterEachScreenfulAndItsKeys) {
    const PauseCase cases[] = {
        {"any key goes on", 10, 1, "x", NoExit, 1, true},
        {"Q quits", 10, 1, "Q", 0, 1, false},
        {"q quits", 10, 1, "q", 0, 1, false},
        {"Ctrl-C quits", 10, 1, "\x03", 0, 1, false},
        {"end of input quits", 10, 1, "", 0, 1, false},
        {"Page Down's 81 is no Q", 10, 1, "\x1b[6~", NoExit, 1, true},
        {"an arrow counts once", 10, 1, "\x1bOBq", NoExit, 1, true},
        {"pausing off", 10, 0, "", NoExit, 0, true},
        {"exactly a screenful", 14, 1, "", NoExit, 0, true},
        {"one line more pauses before the last line", 13, 1, "x", NoExit, 1, true},
        {"two screens", 6, 1, "xx", NoExit, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshLister(c.rows, false);
        testhost::ScriptKeys(c.keys);
        int status = ExitStatusOf([&] {
            Columns = 1;
            TextMode = 1;
            PauseMode = static_cast<std::int16_t>(c.pauseMode);
            std::strcpy(Path, "Q:\\*.*");
            AddAll(SmallDirectory());
            ShowListing();
        });
        std::string out = testhost::TakeStdout();
        EXPECT_EQ(status, c.status);
        int prompts = 0;
        for (size_t at = out.find(Prompt); at != std::string::npos; at = out.find(Prompt, at + 1)) {
            ++prompts;
        }
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(out.find("bytes available") != std::string::npos, c.listedToEnd);
        if (!c.listedToEnd) {
            // Nothing follows the prompt when the user quits.
            EXPECT_EQ(out.substr(out.size() - Prompt.size()), Prompt);
        }
    }
}

TEST(Paging, FirstPromptFollowsHeaderAndRowsAndStaysInTheOutput) {
    FreshLister(10, false);
    testhost::ScriptKeys("x");
    Columns = 1;
    TextMode = 1;
    std::strcpy(Path, "Q:\\*.*");
    AddAll(SmallDirectory());
    ShowListing();
    std::string out = testhost::TakeStdout();
    // 3 header lines and 6 rows, then the prompt and its newline.
    size_t at = 0;
    for (int line = 0; line < 9; ++line) at = out.find('\n', at) + 1;
    EXPECT_EQ(out.substr(at, Prompt.size() + 1), Prompt + "\n");
}

TEST(Paging, ColourPromptIsOnTheConsoleWithTheCursorBehindIt) {
    FreshLister(10, true);
    testhost::ScriptKeys("");
    int status = ExitStatusOf([] {
        Columns = 1;
        std::strcpy(Path, "Q:\\*.*");
        AddAll(SmallDirectory());
        ShowListing();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(testhost::TakeStdout().find(Prompt), std::string::npos);
    int row = screen::CursorY();
    EXPECT_EQ(Trimmed(row), Prompt);
    EXPECT_EQ(screen::CursorX(), static_cast<int>(Prompt.size()) + 1);
    EXPECT_EQ(screen::At(1, row).attr, 3);
}

TEST(Paging, EmptyListSaysNoFilesFoundAndNothingElse) {
    for (int textMode : {0, 1}) {
        FreshLister(25, false);
        TextMode = static_cast<std::int16_t>(textMode);
        ScrollMode = 1;
        ShowListing();
        EXPECT_EQ(testhost::TakeStdout(), "No Files Found.\n");
    }
}

TEST(Paging, ShortListingWithScrollOptionPrintsNormally) {
    FreshLister(25, false);
    ScrollMode = 1;
    Columns = 1;
    TextMode = 1;
    std::strcpy(Path, "Q:\\*.*");
    AddAll(SmallDirectory());
    ShowListing();
    EXPECT_NE(testhost::TakeStdout().find("bytes available"), std::string::npos);
}

}  // namespace
