// The colour listing on the screen model: pieces, colours, box characters and the progress counter.
#include <gtest/gtest.h>

#include "lister/lines.h"
#include "platform/console/clock.h"
#include "tests/lister/listing_fixture.h"

using namespace testing_lister;

namespace {

struct CellCase {
    int x;
    int y;
    unsigned char ch;
    int attr;
};

// Four columns, Up/Down, on a 25-row screen where standard output is the
// screen: row 1 title, 2 path, 3 rule, 4-5 entries, 6 rule, 7 totals, 8 free.
TEST(ColourListing, EachPieceInItsColourAndTheBoxCharactersInPlace) {
    FreshLister(25, true);
    ListSmallDirectory(4, 1, SortName, 0);
    const CellCase cells[] = {
        {1, 1, 'K', 15},  // title
        {1, 2, 'P', 3},   // path
        {1, 3, 0xC4, 3},  {20, 3, 0xC2, 3}, {40, 3, 0xC2, 3}, {60, 3, 0xC2, 3},
        {79, 3, 0xC4, 3}, {1, 4, '.', 13},   // "." in the directory colour
        {14, 4, '<', 13},                    // its <DIR> mark too
        {20, 4, 0xB3, 3},                    // separator
        {21, 4, 'A', 9},                     // A.C: slot 8 ("C") light blue
        {39, 4, '0', 14},                    // its size
        {41, 4, 'P', 11},                    // PROG.EXE light cyan
        {53, 4, ' ', 14}, {54, 4, '1', 14},  // 12345678 as " 12057K": the field holds
        {60, 4, 0xB3, 3},                    // so the separator stays in place
        {61, 4, 'S', 13}, {21, 5, 'L', 15},  // LETTER.TXT white
        {1, 6, 0xC4, 3},  {20, 6, 0xC1, 3}, {4, 7, '7', 11},  {6, 7, 'f', 10},  // "   7 files"
        {1, 8, '1', 11},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(screen::At(c.x, c.y).ch, c.ch);
        EXPECT_EQ(screen::At(c.x, c.y).attr, c.attr);
    }
    // Row 4 ends with SUB's mark at column 78, one short as a directory in
    // the last column is: PROG's size kept to its field.
    EXPECT_EQ(Trimmed(4).size(), 78u);
    // Only the line ends of the non-row lines went to standard output.
    EXPECT_EQ(testhost::TakeStdout().find("Korvala"), std::string::npos);
}

TEST(ColourListing, FourColumnRowEndsOneShortWhenItsLastEntryIsADirectory) {
    FreshLister(25, true);
    Columns = 4;
    UpDown = 0;
    AddAll({Found("A"), Found("B"), Found("C"), Found("D", 0, dos::FA_DIREC)});
    PrintLine(KindRow, ListHead);
    EXPECT_EQ(Trimmed(1).size(), 78u);
    EXPECT_EQ(Trimmed(1).substr(60), "D            <DIR>");
    EXPECT_EQ(screen::CursorY(), 2);  // "\r\n" on the console
    EXPECT_EQ(screen::CursorX(), 1);
}

TEST(ColourListing, ProgressCounterIsOverwrittenByTheTitle) {
    TempTree tree;
    tree.File("one.txt");
    tree.File("two.txt");
    FreshLister(25, true);
    dos::SetHostCurrentDir(tree.root);
    SetKova(nullptr);
    ASSERT_EQ(RunKova({"/p"}), 0);
    EXPECT_EQ(Trimmed(1), "Korvala 1.0a");
    // The counter never reaches standard output, and redirected listings
    // hold none of it.
    EXPECT_EQ(testhost::TakeStdout().find("Reading"), std::string::npos);
}

TEST(ColourListing, CounterIsWrittenOncePerEntryAndNeverForNoMatch) {
    TempTree tree;
    tree.File("only.txt");
    FreshLister(25, false);  // standard output elsewhere: the counter stays visible
    dos::SetHostCurrentDir(tree.root);
    SetKova(nullptr);
    ASSERT_EQ(RunKova({"/t", "only.txt"}), 0);
    // The plain-text listing's clearing of the console row took the counter
    // away; what is left of the console is blank.
    EXPECT_EQ(Trimmed(1), "");
    FreshLister(25, false);
    dos::SetHostCurrentDir(tree.root);
    std::strcpy(Path, "*.*");
    ReadEntries();
    EXPECT_EQ(Trimmed(1), "Reading Files (3)");  // ".", ".." and the file
    FreshLister(25, false);
    dos::SetHostCurrentDir(tree.root);
    std::strcpy(Path, "NONE.XYZ");
    ReadEntries();
    EXPECT_EQ(Trimmed(1), "");
}

}  // namespace

namespace {

long long FakeNow;
long long StepMillis;
long long FakeClock() {
    return FakeNow += StepMillis;
}

struct ProgressCase {
    long long millisPerEntry;  // how long each entry takes to read
    int mostUpdates;           // counts sent to the terminal at most
};

// The counter reaches the terminal while reading, at most about 20 times a
// second, and the screen ends with the last count whatever the pace.
TEST(ColourListing, ProgressCounterIsPacedAndEndsOnTheLastCount) {
    TempTree tree;
    // 600 with "." and "..": the records are counted every 256, from the first.
    for (int i = 0; i < 598; ++i) tree.File("f" + std::to_string(i));
    const ProgressCase cases[] = {
        {0, 2},    // a fast read: the first count and the last
        {20, 3},   // one update per 50 ms, the first and the last
        {100, 4},  // a slow read: every count looked at, and the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millisPerEntry);
        ResetListerGlobals();
        testhost::StartWithTerminal(25, true);
        ScreenRows = 24;
        LoadExtTable();
        FakeNow = 0;
        StepMillis = c.millisPerEntry;
        host::InstallClock(FakeClock);
        dos::SetHostCurrentDir(tree.root);
        std::strcpy(Path, "*.*");
        ReadEntries();
        host::InstallClock(nullptr);
        std::string sent = testhost::TakeTerminalBytes();
        int updates = 0;
        for (size_t at = sent.find("Reading Files ("); at != std::string::npos;
             at = sent.find("Reading Files (", at + 1))
            ++updates;
        EXPECT_GE(updates, 2);
        EXPECT_LE(updates, c.mostUpdates);
        EXPECT_NE(sent.find("Reading Files (600)"), std::string::npos)
            << "the last count was held back";
        EXPECT_EQ(Trimmed(1), "Reading Files (600)");
    }
}

}  // namespace
