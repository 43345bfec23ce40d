// The host names right of one-column rows: where they start and end on the
// console, what plain text makes of bytes that would act or are no UTF-8,
// and the rows that show none.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lister/lines.h"
#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

// What the 39 characters of the row itself hold; the long name follows.
const std::string Row = "NAME~1   TXT         0A   01-01-8000:00";

struct LongNameCase {
    const char* what;
    std::string hostName;  // empty: the host name is the DOS name
    std::string console;   // from column 40, the blank before the name included
    std::string plain;     // the same in plain text, UTF-8
};

TEST(LongNames, OneColumnRowsShowTheHostNameFromColumn41) {
    const std::string sixty(60, 'n');
    const LongNameCase cases[] = {
        {"an 8.3 name", "", "", ""},
        {"an alias", "Q3 Report.pdf", " Q3 Report.pdf", " Q3 Report.pdf"},
        {"39 characters fit whole", std::string(39, 'n'), " " + std::string(39, 'n'),
         " " + std::string(39, 'n')},
        {"60 characters", sixty, " " + sixty.substr(0, 38) + "\xAF", " " + sixty},
        {"a tab", "a\tb.txt", " a\tb.txt", " a?b.txt"},
        {"delete and escape", "a\x7f\x1b.txt", " a_\x1b.txt", " a??.txt"},
        {"invalid UTF-8", "bad\xff\xc3name", " bad__name", " bad??name"},
        {"CP437 has it", "caf\xc3\xa9", " caf\x82", " caf\xc3\xa9"},
        {"CP437 lacks it", "snow \xe2\x98\x83", " snow _", " snow \xe2\x98\x83"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dos::ffblk found = Found("NAME~1.TXT", 0, dos::FA_ARCH, DosDate(1980, 1, 1), 0);
        std::strcpy(found.ff_longname, c.hostName.c_str());

        FreshLister(25, true);
        Columns = 1;
        AddAll({found});
        PrintLine(KindRow, ListHead);
        EXPECT_EQ(Trimmed(1), Row + c.console);
        EXPECT_EQ(screen::CursorY(), 2) << "the row wrapped";
        if (!c.hostName.empty()) {
            EXPECT_EQ(screen::At(41, 1).attr & 15, ListHead->Color & 15);
        }

        FreshLister(25, false);
        Columns = 1;
        TextMode = 1;
        AddAll({found});
        PrintLine(KindRow, ListHead);
        EXPECT_EQ(testhost::TakeStdout(), Row + c.plain + "\n");
    }
}

// Two to six columns have no room: the same entry shows only its DOS name.
TEST(LongNames, OtherColumnCountsShowNone) {
    for (int columns : {2, 3, 4, 6}) {
        SCOPED_TRACE(columns);
        FreshLister(25, false);
        Columns = static_cast<std::int16_t>(columns);
        TextMode = 1;
        dos::ffblk found = Found("NAME~1.TXT");
        std::strcpy(found.ff_longname, "Q3 Report.pdf");
        AddAll({found});
        PrintLine(KindRow, ListHead);
        EXPECT_EQ(testhost::TakeStdout().find("Report"), std::string::npos);
    }
}

}  // namespace
