// The plain-text listing, written out whole for each column count and order.
#include <gtest/gtest.h>

#include "tests/lister/listing_fixture.h"

using namespace testing_lister;

namespace {

// One expected plain-text listing of the small directory: the column count and order flag passed
// to ListSmallDirectory, and the exact text that must reach standard output.
struct PlainCase {
    // Only 1, 2, 3, 4 and 6 appear, and each changes the row layout. One column gives 39-character
    // rows, three columns 22 characters each, four columns drop the size's commas (12345678), and
    // six keep only the name and extension.
    int columns;
    // 1 fills each column top to bottom before the next column, and 0 fills each row left to
    // right. For example, the 7 entries in 2 columns take 4 rows: up/down puts PROG beside ".",
    // while left/right puts ".." there.
    int upDown;
    // The whole output, compared byte for byte. It includes the title, the path line, the
    // separator whose "+" marks fall where the columns meet, blank-padded empty cells in the last
    // row, and the two totals lines, which are the same for every layout.
    const char* text;
};

// The whole plain-text listing of the small directory, by name, for each
// column count in both orders.
const PlainCase plainCases[] = {
    {1, 1,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "-------------------------------------------------------------------------------\n"
     ".               <DIR>     07-04-9413:05\n"
     "..              <DIR>     07-04-9413:05\n"
     "A        C           0A   02-29-0000:00\n"
     "LETTER   TXT     1,234A  R07-04-9413:05\n"
     "PROG     EXE12,345,678A   12-31-9923:58\n"
     "README              10A   01-02-0309:00\n"
     "SUB             <DIR>     12-31-9923:59\n"
     "-------------------------------------------------------------------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {1, 0,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "-------------------------------------------------------------------------------\n"
     ".               <DIR>     07-04-9413:05\n"
     "..              <DIR>     07-04-9413:05\n"
     "A        C           0A   02-29-0000:00\n"
     "LETTER   TXT     1,234A  R07-04-9413:05\n"
     "PROG     EXE12,345,678A   12-31-9923:58\n"
     "README              10A   01-02-0309:00\n"
     "SUB             <DIR>     12-31-9923:59\n"
     "-------------------------------------------------------------------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {2, 1,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "---------------------------------------+---------------------------------------\n"
     ".               <DIR>     07-04-9413:05|PROG     EXE12,345,678A   12-31-9923:58\n"
     "..              <DIR>     07-04-9413:05|README              10A   01-02-0309:00\n"
     "A        C           0A   02-29-0000:00|SUB             <DIR>     12-31-9923:59\n"
     "LETTER   TXT     1,234A  R07-04-9413:05|                                       \n"
     "---------------------------------------+---------------------------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {2, 0,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "---------------------------------------+---------------------------------------\n"
     ".               <DIR>     07-04-9413:05|..              <DIR>     07-04-9413:05\n"
     "A        C           0A   02-29-0000:00|LETTER   TXT     1,234A  R07-04-9413:05\n"
     "PROG     EXE12,345,678A   12-31-9923:58|README              10A   01-02-0309:00\n"
     "SUB             <DIR>     12-31-9923:59|                                       \n"
     "---------------------------------------+---------------------------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {3, 1,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "----------------------+----------------------+----------------------\n"
     ".               <DIR> |LETTER   TXT     1,234|SUB             <DIR> \n"
     "..              <DIR> |PROG     EXE12,345,678|                      \n"
     "A        C           0|README              10|                      \n"
     "----------------------+----------------------+----------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {3, 0,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "----------------------+----------------------+----------------------\n"
     ".               <DIR> |..              <DIR> |A        C           0\n"
     "LETTER   TXT     1,234|PROG     EXE12,345,678|README              10\n"
     "SUB             <DIR> |                      |                      \n"
     "----------------------+----------------------+----------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {4, 1,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "-------------------+-------------------+-------------------+-------------------\n"
     ".            <DIR> |A        C        0|PROG     EXE12345678|SUB          <DIR>\n"
     "..           <DIR> |LETTER   TXT   1234|README           10|                   \n"
     "-------------------+-------------------+-------------------+-------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {4, 0,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "-------------------+-------------------+-------------------+-------------------\n"
     ".            <DIR> |..           <DIR> |A        C        0|LETTER   TXT   1234\n"
     "PROG     EXE12345678|README           10|SUB          <DIR> |                   \n"
     "-------------------+-------------------+-------------------+-------------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {6, 1,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "------------+------------+------------+------------+------------+------------\n"
     ".           |A        C  |PROG     EXE|SUB         |            |            \n"
     "..          |LETTER   TXT|README      |            |            |            \n"
     "------------+------------+------------+------------+------------+------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
    {6, 0,
     "Korvala 1.0a\n"
     "Path: Q:\\DOCS\\*.*\n"
     "------------+------------+------------+------------+------------+------------\n"
     ".           |..          |A        C  |LETTER   TXT|PROG     EXE|README      \n"
     "SUB         |            |            |            |            |            \n"
     "------------+------------+------------+------------+------------+------------\n"
     "   7 files totaling 12,346,922 bytes consuming 12,357,632 bytes of disk space\n"
     "1,234,567,890 bytes available on drive C:    No Volume Label\n"},
};

// Runs every layout with name sorting, so this test covers only the column arithmetic and the
// order of filling. The sort order itself is covered by EachSortOrder.
TEST(PlainListing, EachColumnCountInBothOrders) {
    for (const auto& c : plainCases) {
        // Labels a failure with its layout, for example "3 up/down", because the cases share one
        // loop.
        SCOPED_TRACE(std::to_string(c.columns) + (c.upDown ? " up/down" : " left/right"));
        // Each case starts from a fresh lister, so the captured standard output holds only this
        // case's listing.
        FreshLister();
        // Always sorts with SortName, so any difference between two cases with the same column
        // count comes from upDown alone.
        ListSmallDirectory(c.columns, c.upDown, SortName, 1);
        // Compares the complete text rather than searching it, so a shifted width, a missing
        // padding blank or a changed total fails here.
        EXPECT_EQ(testhost::TakeStdout(), c.text);
    }
}

// Pairs a sort type with the first two rows it produces in a six-column, left-to-right listing.
// Six columns hold the 7 entries in exactly two rows, so the two rows show the whole order.
struct SortCase {
    // A raw number from 0 to 7 rather than a named constant. Case 0 yields the same rows as the
    // six-column left-to-right listing in plainCases, which uses SortName. Case 1 lists the
    // entries in exactly the reverse of case 0.
    int sortType;
    const char* rows;  // the two rows of six columns, across
};

// Each string lists the 7 entries in sorted order: six across the first row, then the seventh
// alone under column one, with five empty cells. For example, case 3 orders LETTER TXT, PROG EXE,
// A C, ".", "..", README, SUB.
const SortCase sortCases[] = {
    {0,
     ".           |..          |A        C  |LETTER   TXT|PROG     EXE|README      \n"
     "SUB         |            |            |            |            |            \n"},
    {1,
     "SUB         |README      |PROG     EXE|LETTER   TXT|A        C  |..          \n"
     ".           |            |            |            |            |            \n"},
    {2,
     ".           |..          |README      |SUB         |A        C  |PROG     EXE\n"
     "LETTER   TXT|            |            |            |            |            \n"},
    {3,
     "LETTER   TXT|PROG     EXE|A        C  |.           |..          |README      \n"
     "SUB         |            |            |            |            |            \n"},
    {4,
     ".           |..          |LETTER   TXT|PROG     EXE|SUB         |A        C  \n"
     "README      |            |            |            |            |            \n"},
    {5,
     "README      |A        C  |SUB         |PROG     EXE|.           |..          \n"
     "LETTER   TXT|            |            |            |            |            \n"},
    {6,
     ".           |..          |A        C  |SUB         |README      |LETTER   TXT\n"
     "PROG     EXE|            |            |            |            |            \n"},
    {7,
     "PROG     EXE|LETTER   TXT|README      |.           |..          |A        C  \n"
     "SUB         |            |            |            |            |            \n"},
};

// Checks only the entry rows, so the header and totals need not be repeated for each of the eight
// orders. The header and totals are already fixed by EachColumnCountInBothOrders.
TEST(PlainListing, EachSortOrder) {
    for (const auto& c : sortCases) {
        SCOPED_TRACE(c.sortType);
        FreshLister();
        // Six columns, left to right, so the order reads across the first row and continues on the
        // second.
        ListSmallDirectory(6, 0, c.sortType, 1);
        std::string out = testhost::TakeStdout();
        // Offset of the first entry row in the captured output.
        size_t firstRow = 0;
        // Skips the title, the path line and the separator by stepping past three newlines.
        // Afterwards firstRow points at the character after the third newline.
        for (int line = 0; line < 3; ++line) firstRow = out.find('\n', firstRow) + 1;
        // Each six-column row is 6 cells of 12 characters plus 5 "|" separators, which makes 77
        // characters, or 78 with its newline. Two rows are therefore 2 × 78 = 156 characters,
        // ending just before the lower separator.
        EXPECT_EQ(out.substr(firstRow, 2 * 78), c.rows);
    }
}

}  // namespace
