// Column arrangement: display orders and fillers.
#include "lister/columns.h"

#include <gtest/gtest.h>

#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

struct ArrangeCase {
    int count;
    int columns;
    int upDown;
    // The list read in order after arranging, row by row of the screen. For 10 entries in 4
    // columns, 3 rows hold 1-3, 4-6, 7-9 and 10 down the columns, so the rows read 1 4 7 10, 2 5 8
    // -, 3 6 9 -.
    std::vector<std::string> order;  // entry numbers, "-" a filler
};

TEST(Columns, EntriesRunDownTheColumnsWithFillersAtTheEnd) {
    const ArrangeCase cases[] = {
        {10, 4, 1, {"1", "4", "7", "10", "2", "5", "8", "-", "3", "6", "9", "-"}},
        {12, 4, 1, {"1", "4", "7", "10", "2", "5", "8", "11", "3", "6", "9", "12"}},
        {5, 4, 1, {"1", "3", "5", "-", "2", "4", "-", "-"}},
        {2, 6, 1, {"1", "2", "-", "-", "-", "-"}},
        {1, 2, 1, {"1", "-"}},
        {7, 3, 1, {"1", "4", "7", "2", "5", "-", "3", "6", "-"}},
        {4, 1, 1, {"1", "2", "3", "4"}},                                  // one column: unchanged
        {10, 4, 0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},  // Left/Right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.columns));
        FreshLister();
        Columns = static_cast<std::int16_t>(c.columns);
        UpDown = static_cast<std::int16_t>(c.upDown);
        SortType = SortSize;  // numbered names would sort 1, 10, 2 by name
        std::vector<dos::ffblk> entries;
        // Entry i is i bytes long, so the size sort keeps the entries in number order.
        for (int i = 1; i <= c.count; ++i) entries.push_back(Found(std::to_string(i).c_str(), i));
        AddAll(entries);
        // Fillers join the list, but they must not count as files or add bytes to the total.
        std::int64_t bytes = TotalBytes;
        ArrangeColumns();
        EXPECT_EQ(ListNames(), c.order);
        EXPECT_EQ(FileCount, c.count);
        EXPECT_EQ(TotalBytes, bytes);
        // The head is still entry 1 after arranging.
        EXPECT_STREQ(ListHead->Name, "1");
    }
}

}  // namespace
