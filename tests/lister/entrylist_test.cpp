// The entry list: name splits, each order with its tie-breaks, sums and running out of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

TEST(EntryList, NameSplitsAtTheFirstDotExceptLeadingDots) {
    struct Split {
        const char* found;
        const char* name;
        const char* ext;
    };
    const Split cases[] = {
        {"README", "README", ""}, {"LETTER.TXT", "LETTER", "TXT"}, {"..", "..", ""},
        {".", ".", ""},           {".PROFILE", ".PROFILE", ""},    {"A.B", "A", "B"},
        {"NOEXT.", "NOEXT", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        FreshLister();
        AddAll({Found(c.found)});
        ASSERT_NE(ListHead, nullptr);
        EXPECT_EQ(ListHead, ListTail);  // the first entry is both ends
        EXPECT_STREQ(ListHead->Name, c.name);
        EXPECT_STREQ(ListHead->Extension, c.ext);
    }
}

TEST(EntryList, TotalsRoundEachSizeUpToWholeClusters) {
    FreshLister();
    ClusterSize = 2048;
    AddAll({Found("A", 0), Found("B", 1), Found("C", 2048), Found("D", 2049),
            Found("BIG", 65536LL * 2048 + 1), Found("HUGE", 5'000'000'000LL)});
    EXPECT_EQ(FileCount, 6);
    EXPECT_EQ(TotalBytes, 0 + 1 + 2048 + 2049 + 65536LL * 2048 + 1 + 5'000'000'000LL);
    EXPECT_EQ(TotalAlloc, 0 + 2048 + 2048 + 4096 + 65537LL * 2048 + 2441407LL * 2048);
}

struct OrderCase {
    int sortType;
    std::vector<dos::ffblk> arrivals;
    std::vector<std::string> order;
};

std::vector<OrderCase> OrderCases() {
    using dos::FA_DIREC;
    const auto d1 = DosDate(1994, 7, 4), d2 = DosDate(2003, 1, 2);
    const auto t9 = DosTime(9, 0), t17 = DosTime(17, 0);
    return {
        // Punctuation below '.' sorts before "." and ".."; '_' after letters.
        {SortName,
         {Found("B"), Found("$X"), Found("1A"), Found("..", 0, FA_DIREC), Found("!"),
          Found(".", 0, FA_DIREC), Found("A_B"), Found("AZ"), Found("-"), Found("#")},
         {"!", "#", "$X", "-", ".", "..", "1A", "AZ", "A_B", "B"}},
        {SortName, {Found("b.x"), Found("B.A"), Found("a")}, {"a", "B.A", "b.x"}},
        {SortNameReverse, {Found("A.Y"), Found("A.X"), Found("B")}, {"B", "A.X", "A.Y"}},
        {SortExt,
         {Found("Z.TXT"), Found("SUB", 0, FA_DIREC), Found("..", 0, FA_DIREC), Found("A.TXT"),
          Found("M.C")},
         {"..", "SUB", "M.C", "A.TXT", "Z.TXT"}},
        {SortExtReverse, {Found("B.C"), Found("A.TXT"), Found("A.C")}, {"A.TXT", "A.C", "B.C"}},
        {SortDate,
         {Found("LATE", 0, 0, d1, t17), Found("NEW", 0, 0, d2, t9), Found("EARLY", 0, 0, d1, t9),
          Found("TWIN", 0, 0, d1, t9)},
         {"EARLY", "TWIN", "LATE", "NEW"}},  // equal date and time keep arrival order
        {SortDateReverse,
         {Found("LATE", 0, 0, d1, t17), Found("NEW", 0, 0, d2, t9), Found("EARLY", 0, 0, d1, t9),
          Found("TWIN", 0, 0, d1, t9)},
         {"NEW", "LATE", "EARLY", "TWIN"}},
        {SortSize,
         {Found("B", 5), Found("SUB", 0, FA_DIREC), Found("EMPTY", 0), Found("A", 5),
          Found("BIG", 3'000'000'000LL)},
         {"EMPTY", "SUB", "A", "B", "BIG"}},  // directories mix with empty files by name
        // Equal size and name: the extension is not looked at, arrival order stays.
        {SortSize, {Found("A.Z", 1), Found("A.B", 1)}, {"A.Z", "A.B"}},
        {SortSizeReverse, {Found("S", 1), Found("B", 9), Found("A", 9)}, {"A", "B", "S"}},
    };
}

TEST(EntryList, EachOrderWithItsTieBreaks) {
    for (const auto& c : OrderCases()) {
        SCOPED_TRACE(c.sortType);
        FreshLister();
        SortType = static_cast<std::int16_t>(c.sortType);
        AddAll(c.arrivals);
        EXPECT_EQ(ListNames(), c.order);
        EXPECT_EQ(ListTail->Next, nullptr);
    }
}

// The keys of each order as it compares them, letters folded.
std::string Folded(const char* text) {
    std::string folded = text;
    for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return folded;
}
std::string NameKey(const FileEntry* e) {
    return Folded(e->Name) + "." + Folded(e->Extension);
}
std::string ExtKey(const FileEntry* e) {
    return Folded(e->Extension) + "." + Folded(e->Name);
}
std::string DateKey(const FileEntry* e) {
    return std::to_string(e->Date) + ":" + std::to_string(e->Time);
}
std::string SizeKey(const FileEntry* e) {
    return std::to_string(e->Size) + " " + Folded(e->Name);
}

// Hundreds of arrivals drawn from a few keys (letters of both cases among
// them) make many short runs, rising and falling, and many merge passes.
// Entries equal under an order's keys must come out together and in the
// order they arrived. The arrival number rides in the size, which only the
// size orders look at; for those, in the time.
TEST(EntryList, EqualKeysKeepArrivalOrderThroughEveryMergePass) {
    struct Stability {
        int sortType;
        std::string (*key)(const FileEntry*);
    };
    const Stability cases[] = {
        {SortName, NameKey},      {SortNameReverse, NameKey}, {SortExt, ExtKey},
        {SortExtReverse, ExtKey}, {SortDate, DateKey},        {SortDateReverse, DateKey},
        {SortSize, SizeKey},      {SortSizeReverse, SizeKey},
    };
    const char* names[] = {"A.X", "a.x", "B", "b.Y", "C.y", "A.Y", "c"};
    const std::uint16_t dates[] = {DosDate(1994, 7, 4), DosDate(2003, 1, 2)};
    constexpr int Count = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sortType);
        bool bySize = c.key == SizeKey;
        FreshLister();
        SortType = static_cast<std::int16_t>(c.sortType);
        std::vector<dos::ffblk> arrivals;
        unsigned seed = 12345;
        for (int i = 0; i < Count; ++i) {
            seed = seed * 1103515245 + 12345;
            unsigned r = seed >> 16;
            auto time = static_cast<std::uint16_t>(bySize ? i : r / 14 % 2);
            arrivals.push_back(
                Found(names[r % 7], bySize ? r / 7 % 3 : i, dos::FA_ARCH, dates[r / 42 % 2], time));
        }
        AddAll(arrivals);
        auto arrival = [&](const FileEntry* e) { return bySize ? e->Time : e->Size; };
        std::vector<std::string> keysSeen;
        int listed = 0;
        for (const FileEntry *e = ListHead, *before = nullptr; e != nullptr;
             before = e, e = e->Next, ++listed) {
            if (before != nullptr && c.key(before) == c.key(e)) {
                EXPECT_LT(arrival(before), arrival(e)) << c.key(e);
            } else {
                EXPECT_EQ(std::count(keysSeen.begin(), keysSeen.end(), c.key(e)), 0)
                    << c.key(e) << " comes in two places";
                keysSeen.push_back(c.key(e));
            }
            if (e->Next == nullptr) {
                EXPECT_EQ(ListTail, e);
            }
        }
        EXPECT_EQ(listed, Count);
    }
}

// A sparse file can claim nearly 2^63 bytes; rounding it to clusters or
// adding a second one must not wrap the totals negative.
TEST(EntryList, SumsSaturateAtTheLargest64BitValue) {
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    FreshLister();
    ClusterSize = 4096;
    AddAll({Found("HUGE", Largest)});
    EXPECT_EQ(TotalBytes, Largest);
    EXPECT_EQ(TotalAlloc, Largest);
    AddAll({Found("MORE", Largest), Found("SMALL", 10)});
    EXPECT_EQ(TotalBytes, Largest);
    EXPECT_EQ(TotalAlloc, Largest);
}

TEST(EntryList, OutOfMemoryEndsWithStatusOneAndListsNothing) {
    TempTree tree;
    for (int i = 0; i < 5; ++i) tree.File("F" + std::to_string(i));
    FreshLister();
    dos::SetHostCurrentDir(tree.root);
    testhost::FailAllocationsAfter(0);
    SetKova(nullptr);
    EXPECT_EQ(RunKova({}), 1);
    std::string out = testhost::TakeStdout();
    EXPECT_EQ(out, "\rOut of Memory\n");
    EXPECT_EQ(FileCount, 0);  // the entry that found no memory is not counted
}

}  // namespace
