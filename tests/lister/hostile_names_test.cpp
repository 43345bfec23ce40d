// Names that would act as controls or break a line, listed as data.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

// Names a terminal would take as controls, or that break a fixed layout.
void MakeHostileTree(const TempTree& tree) {
    for (const std::string& name :
         {std::string("\x1b[31mred"), std::string("new\nline"), std::string("tab\there.txt"),
          std::string("bell\a"), std::string("\xff\xfe bad"), std::string(255, 'a'),
          std::string("  blank  .txt"),
          std::string("\x9b"
                      "2J"),
          std::string("ok.txt")}) {
        tree.File(name, 5);
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(HostileNames, PlainTextHoldsNoControlAndEveryRowKeepsItsWidth) {
    TempTree tree;
    MakeHostileTree(tree);
    FreshLister(25, false);
    dos::SetHostCurrentDir(tree.root);
    SetKova(nullptr);
    ASSERT_EQ(RunKova({"/t", "/p", "/2"}), 0);
    std::string out = testhost::TakeStdout();
    for (unsigned char c : out) {
        EXPECT_TRUE(c == '\n' || c >= 32) << "control byte " << int(c);
        EXPECT_NE(c, 0x9b);  // no C1 control either
    }
    auto lines = Lines(out);
    ASSERT_GE(lines.size(), 3u + 6u + 3u);
    // ".", ".." and nine files: six rows of two entries, each 79 characters.
    for (size_t row = 3; row < 9; ++row) {
        SCOPED_TRACE(lines[row]);
        EXPECT_EQ(lines[row].size(), 79u);
        EXPECT_EQ(lines[row][39], '|');
    }
    EXPECT_EQ(lines[9].substr(0, 5), "-----");
}

TEST(HostileNames, ColourListingPutsNoControlOnTheScreen) {
    TempTree tree;
    MakeHostileTree(tree);
    FreshLister(25, true);
    dos::SetHostCurrentDir(tree.root);
    SetKova(nullptr);
    ASSERT_EQ(RunKova({"/p", "/2"}), 0);
    for (int y = 4; y <= 9; ++y) {
        SCOPED_TRACE(Trimmed(y));
        EXPECT_EQ(screen::At(40, y).ch, 0xB3);  // the separator stays in its column
        for (int x = 1; x <= 79; ++x) EXPECT_GE(screen::At(x, y).ch, 32);
    }
}

}  // namespace
