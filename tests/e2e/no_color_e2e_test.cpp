// NO_COLOR through a real terminal: the listing shows the same text in the
// same places as the coloured one, every cell in the terminal's default
// colours (white still bold).
#include <gtest/gtest.h>

#include <string>

#include "tests/common/temp_tree.h"
#include "tests/e2e/tmux_harness.h"

namespace {

// Runs the lister with /2 in `root` and captures the pane once it has exited, with NO_COLOR=1 set
// only when `noColor` is true. It uses EXPECT rather than ASSERT because gtest's ASSERT macros
// need a function that returns void.
e2e::Screen ListingPane(const std::string& root, bool noColor) {
    e2e::Options options;
    options.command = {KOVA_BINARY, "/2"};
    options.cwd = root;
    if (noColor) options.env = {{"NO_COLOR", "1"}};
    e2e::Run run = e2e::Start(options);
    EXPECT_FALSE(run.socket.empty());
    EXPECT_TRUE(e2e::WaitForExit(run));
    return e2e::CapturePane(run);
}

// `row` is a zero-based index into `screen.cells`, and trailing blanks stay in the text.
std::string RowText(const e2e::Screen& screen, std::size_t row) {
    std::string text;
    for (const e2e::Cell& cell : screen.cells[row]) text += cell.glyph;
    return text;
}

TEST(NoColorE2e, ListingKeepsItsTextWithoutColours) {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testkit::TempTree dir;
    dir.File("notes.txt", 10);
    dir.File("setup.exe", 2000);
    dir.File("main.c", 30);
    dir.Dir("sub");
    e2e::Screen coloured = ListingPane(dir.root, false);
    e2e::Screen plain = ListingPane(dir.root, true);
    // Both captures must have the same shape before their cells are compared one by one.
    ASSERT_EQ(plain.cells.size(), coloured.cells.size());
    bool colouredHadColour = false;
    for (std::size_t row = 0; row < plain.cells.size(); ++row) {
        ASSERT_EQ(plain.cells[row].size(), coloured.cells[row].size());
        // The free space may change between the two runs.
        bool freeSpace = RowText(plain, row).find("available") != std::string::npos;
        for (std::size_t column = 0; column < plain.cells[row].size(); ++column) {
            const e2e::Cell& cell = plain.cells[row][column];
            // On the free-space row only the glyphs are allowed to differ; that row's attributes
            // are still checked.
            if (!freeSpace) {
                EXPECT_EQ(cell.glyph, coloured.cells[row][column].glyph)
                    << "row " << row + 1 << ", column " << column + 1;
            }
            // Only 7, 15 or -1 pass, so any other attribute means a colour reached the terminal
            // despite NO_COLOR.
            EXPECT_TRUE(cell.attr == 7 || cell.attr == 15 || cell.attr == -1)
                << "row " << row + 1 << ", column " << column + 1 << " in " << cell.attr;
            int was = coloured.cells[row][column].attr;
            // Without this flag a coloured run that also lost its colours would let the test pass
            // while proving nothing.
            colouredHadColour |= was != 7 && was != 15 && was != -1;
        }
    }
    EXPECT_TRUE(colouredHadColour) << "the listing without NO_COLOR shows colours";
}

}  // namespace
