// The paged listing: pauses, the prompt, quitting, and the page after a resize.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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

// Files ROW001 .. ROW080, one to a row, so each listing row names its place.
std::vector<dos::ffblk> NumberedFiles() {
    std::vector<dos::ffblk> files;
    for (int n = 1; n <= 80; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "ROW%03d", n);
        files.push_back(Found(name, n));
    }
    return files;
}

// The number of the file on screen row y; 0 when the row names none.
int FileNumberOn(int y) {
    std::string row = screen::RowText(y);
    size_t at = row.find("ROW");
    if (at == std::string::npos || at + 6 > row.size()) return 0;
    return std::atoi(row.substr(at + 3, 3).c_str());
}

// The height (0: none) the terminal takes while the first pause waits.
int ResizeRows;

// The colour listing of the numbered files on a 25-row terminal.

int ListNumberedFiles(int, char**) {
    Columns = 1;
    ScreenRows = 24;
    std::strcpy(Path, "Q:\\*.*");
    AddAll(NumberedFiles());
    if (ResizeRows != 0) testhost::ResizeWhileWaiting(80, ResizeRows);
    ShowListing();
    return 0;
}

// Runs the listing with `keys`; it quits at the pause that finds them
// spent, which leaves that pause's screen in the model.
void RunPausedListing(const std::string& keys, int resizeTo) {
    ResetListerGlobals();
    testhost::StartWithTerminal(25, true);
    testhost::ResizeTerminal(80, 25);
    testhost::KeysFromTerminal(true);
    testhost::ScriptTerminalInput({"\x1b[25;1R"});
    LoadExtTable();
    testhost::ScriptKeys(keys);
    ResizeRows = resizeTo;
    char name[] = "kova";
    char* argv[] = {name, nullptr};
    dos::RunProgram(1, argv, ListNumberedFiles);
}

// The screen row that holds the prompt; 0 when none does.
int PromptRow() {
    for (int y = screen::Rows(); y >= 1; --y)
        if (Trimmed(y) == Prompt) return y;
    return 0;
}

// A resize at the pause: the next page is counted by the new height, so it
// starts right below the last row seen and fills the screen down to its
// prompt. Counted by the old height, a shrink scrolls rows by unseen and a
// grow leaves the new rows short of the prompt.
TEST(Paging, AfterAResizeAtThePauseTheNextPageFollowsTheLastRowSeen) {
    RunPausedListing("", 0);
    int firstPrompt = PromptRow();
    ASSERT_GT(firstPrompt, 1);
    int lastSeen = FileNumberOn(firstPrompt - 1);
    ASSERT_GT(lastSeen, 0);
    for (int rows : {20, 30}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        RunPausedListing("x", rows);
        ASSERT_EQ(screen::Rows(), rows);
        // The run's end may move the screen up a row for the shell's prompt.
        int prompt = PromptRow();
        ASSERT_GE(prompt, rows - 1);
        int scrolledOff = rows - prompt;
        for (int y = 1; y < prompt; ++y)
            EXPECT_EQ(FileNumberOn(y), lastSeen + scrolledOff + y) << "row " << y;
    }
}

}  // namespace
