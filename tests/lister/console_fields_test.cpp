// Numbers and typed text in the listing's lines: sizes fitted to their
// console fields, totals in the smallest unit that keeps the line short of
// column 80, and the
// path line printed whole with its bytes shown, never obeyed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "lister/lines.h"
#include "lister/units.h"
#include "tests/lister/listing_fixture.h"

using namespace testing_lister;

namespace {

constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();

struct FitCase {
    std::int64_t value;
    int width;
    bool commas;
    const char* text;
};

// Four columns give 7 places without commas, one to three columns 10 with.
TEST(ConsoleFields, SizesWiderThanTheirFieldGoInTheSmallestUnitThatFits) {
    const FitCase cases[] = {
        {0, 7, false, "0"},
        {9'999'999, 7, false, "9999999"},
        {10'000'000, 7, false, "9766K"},   // rounded up
        {10'240'000, 7, false, "10000K"},  // exactly 10,000 K
        {10'240'001, 7, false, "10001K"},
        {127'015'960, 7, false, "124040K"},
        {10'239'998'976, 7, false, "9766M"},     // 9999999K would take 8 places
        {1'099'511'627'776, 7, false, "1024G"},  // 1 T: neither K nor M fits
        {Largest, 7, false, "8192P"},            // past T, so the field still holds
        {99'999'999, 10, true, "99,999,999"},
        {100'000'000, 10, true, "97,657K"},
        {127'015'960, 10, true, "124,040K"},
        {Largest, 10, true, "8,388,608T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
        std::string text = FittedSize(c.value, c.width, c.commas);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), static_cast<size_t>(c.width));
    }
}

// The row's numbers are written by hand: each digit count, the comma
// places of every length and the zero-padded date and time fields, up to the
// largest values their bits hold, must read as printf wrote them.
TEST(ConsoleFields, NumbersDatesAndTimesOfEveryLength) {
    struct NumberCase {
        std::int64_t value;
        const char* commas;
        const char* bare;
    };
    const NumberCase numbers[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {10, "10", "10"},
        {999, "999", "999"},
        {1'000, "1,000", "1000"},
        {65'536, "65,536", "65536"},
        {100'000, "100,000", "100000"},
        {1'000'000, "1,000,000", "1000000"},
        {Largest, "9,223,372,036,854,775,807", "9223372036854775807"},
    };
    for (const auto& c : numbers) {
        char text[NumberSize];
        EXPECT_EQ(FormatNumber(c.value), c.commas);
        EXPECT_EQ(Digits(c.value, true, text), std::strlen(c.commas));
        EXPECT_STREQ(text, c.commas);
        EXPECT_EQ(Digits(c.value, false, text), std::strlen(c.bare));
        EXPECT_STREQ(text, c.bare);
    }
    struct StampCase {
        std::uint16_t bits;
        const char* date;  // the bits read as a date
        const char* time;  // and as a time
    };
    const StampCase stamps[] = {
        {0x0000, "00-00-80", "00:00"},
        {0x0021, "01-01-80", "00:01"},
        {0xFFFF, "15-31-07", "31:63"},  // every field at its largest
        {static_cast<std::uint16_t>((19 << 9) | (12 << 5) | 31), "12-31-99", "04:60"},
        {static_cast<std::uint16_t>((20 << 9) | (1 << 5) | 9), "01-09-00", "05:01"},
    };
    for (const auto& c : stamps) {
        SCOPED_TRACE(c.bits);
        char date[9], time[6];
        FormatDate(c.bits, date);
        FormatTime(c.bits, time);
        EXPECT_STREQ(date, c.date);
        EXPECT_STREQ(time, c.time);
    }
}

struct RowCase {
    int columns;
    std::int64_t size;
    const char* consoleField;  // the size as the console shows it
    const char* plainField;    // and as plain text writes it
};

// One file in the first column of a row: its size field on the console and
// in plain text, and the row never reaching column 80 on the console.
TEST(ConsoleFields, ARowKeepsItsWidthOnTheConsoleAndItsNumbersInPlainText) {
    const RowCase cases[] = {
        {4, 9'999'999, "9999999", "9999999"},
        {4, 10'000'000, "  9766K", "10000000"},
        {4, 127'015'960, "124040K", "127015960"},
        {2, 99'999'999, "99,999,999", "99,999,999"},
        {2, 100'000'000, "   97,657K", "100,000,000"},
        {1, 127'015'960, "  124,040K", "127,015,960"},
        {3, 127'015'960, "  124,040K", "127,015,960"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.size));
        FreshLister(25, true);
        Columns = static_cast<std::int16_t>(c.columns);
        UpDown = 0;
        AddAll({Found("A.DAT", c.size), Found("B"), Found("C"), Found("D")});
        PrintLine(KindRow, ListHead);
        EXPECT_EQ(screen::RowText(1).substr(12, std::string(c.consoleField).size()),
                  c.consoleField);
        EXPECT_EQ(screen::At(80, 1).ch, ' ');
        EXPECT_EQ(screen::CursorY(), 2) << "the row wrapped";

        FreshLister(25, false);
        Columns = static_cast<std::int16_t>(c.columns);
        UpDown = 0;
        TextMode = 1;
        AddAll({Found("A.DAT", c.size), Found("B"), Found("C"), Found("D")});
        PrintLine(KindRow, ListHead);
        std::string plain = testhost::TakeStdout();
        EXPECT_NE(plain.find(c.plainField), std::string::npos) << plain;
    }
}

struct TotalsCase {
    std::int64_t count, bytes, alloc;
    const char* console;
};

// The fixed words take 56 places besides the count, so the byte counts
// decide whether the line reaches column 80; both take the unit that the
// longer one needs.
TEST(ConsoleFields, TotalsTakeTheSmallestUnitThatKeepsTheLineShortOfColumn80) {
    const TotalsCase cases[] = {
        {7, 999'999'999, 999'999'999,  // 79 characters: in full
         "   7 files totaling 999,999,999 bytes consuming 999,999,999 bytes of disk space"},
        {7, 99'999'999, 1'000'000'000,  // 80 characters: both counts in K
         "   7 files totaling 97,657K bytes consuming 976,563K bytes of disk space"},
        {154, 137'438'953'472, 137'438'953'472,  // two files of 64 G: 81 in K
         " 154 files totaling 131,072M bytes consuming 131,072M bytes of disk space"},
        {7, 5, Largest,  // the small count follows the large one's unit
         "   7 files totaling 1M bytes consuming 8,796,093,022,208M bytes of disk space"},
        {7, 1'000'000'000'000'000, 1'000'000'000'000'000,
         "   7 files totaling 931,323G bytes consuming 931,323G bytes of disk space"},
        {7, Largest, Largest,
         "   7 files totaling 8,388,608T bytes consuming 8,388,608T bytes of disk space"},
        {99'999'999'999, Largest, Largest,  // more entries than any memory holds
         "99,999,999,999 files totaling 8,192P bytes consuming 8,192P bytes of disk space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.console);
        FreshLister(25, true);
        FileCount = c.count;
        TotalBytes = c.bytes;
        TotalAlloc = c.alloc;
        PrintLine(KindTotals, nullptr);
        EXPECT_EQ(Trimmed(1), c.console);
        EXPECT_EQ(screen::CursorY(), 2);

        FreshLister(25, false);
        FileCount = c.count;
        TotalBytes = c.bytes;
        TotalAlloc = c.alloc;
        TextMode = 1;
        PrintLine(KindTotals, nullptr);
        char count[32];
        std::snprintf(count, sizeof count, "%4s", FormatNumber(c.count).c_str());
        EXPECT_EQ(testhost::TakeStdout(), count + std::string(" files totaling ") +
                                              FormatNumber(c.bytes) + " bytes consuming " +
                                              FormatNumber(c.alloc) + " bytes of disk space\n");
    }
}

TEST(ConsoleFields, TheLargestFreeSpaceStillFitsTheLineInFull) {
    FreshLister(25, true);
    FreeBytes = std::numeric_limits<std::uint64_t>::max();  // saturates at the 64-bit signed limit
    Drive = 16;
    std::strcpy(Path, "Q:\\*.*");
    PrintLine(KindFreeSpace, nullptr);
    EXPECT_EQ(Trimmed(1),
              "9,223,372,036,854,775,807 bytes available on drive Q:    No Volume Label");
}

// The path line of a path of 250 to 254 characters once lost its end to a
// formatting buffer of 256 bytes.
TEST(ConsoleFields, ThePathLineIsPrintedWhole) {
    for (size_t length : {250u, 254u}) {
        std::string path = "C:\\" + std::string(length - 7, 'A') + "\\*.*";
        ASSERT_EQ(path.size(), length);
        FreshLister(25, false);
        TextMode = 1;
        std::strcpy(Path, path.c_str());
        PrintLine(KindPath, nullptr);
        EXPECT_EQ(testhost::TakeStdout(), "Path: " + path + "\n");
    }
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A path line that reached column 80 wrapped on the console and pushed the
// title off the screen before the first pause.
TEST(ConsoleFields, APathLineOfTheConsoleStopsShortOfColumn80) {
    const std::string six = Repeated("BBBBBBBB\\", 6) + "*.*";
    std::string deep = "C:\\";
    for (char c = 'A'; c <= 'T'; ++c) deep += std::string(8, c) + "\\";
    deep += "*.*";
    struct Case {
        std::string path;
        std::string shown;
    };
    const Case cases[] = {
        {"C:\\" + std::string(12, 'A') + "\\" + six, "C:\\" + std::string(12, 'A') + "\\" + six},
        {"C:\\" + std::string(13, 'A') + "\\" + six, "C:\\...\\" + six},
        {"C:\\" + std::string(14, 'A') + "\\" + six, "C:\\...\\" + six},
        {deep,
         "C:\\...\\NNNNNNNN\\OOOOOOOO\\PPPPPPPP\\QQQQQQQQ\\RRRRRRRR\\SSSSSSSS\\TTTTTTTT\\*.*"},
        // A pattern too long to stand whole is cut at the edge.
        {"C:\\DIR\\" + std::string(80, 'X'), "C:\\...\\" + std::string(66, 'X')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FreshLister(25, true);
        std::strcpy(Path, c.path.c_str());
        PrintLine(KindPath, nullptr);
        EXPECT_EQ(Trimmed(1), "Path: " + c.shown);
        EXPECT_LE(Trimmed(1).size(), 79u);
        EXPECT_EQ(screen::CursorY(), 2);

        FreshLister(25, false);
        TextMode = 1;
        std::strcpy(Path, c.path.c_str());
        PrintLine(KindPath, nullptr);
        EXPECT_EQ(testhost::TakeStdout(), "Path: " + c.path + "\n");
    }
}

// Typed bytes are data: a backspace or tab in a path shows its glyph.
TEST(ConsoleFields, ControlBytesInThePathShowTheirGlyphs) {
    FreshLister(25, true);
    std::strcpy(Path, "A\bB\tC");
    PrintLine(KindPath, nullptr);
    EXPECT_EQ(screen::RowText(1).substr(0, 11),
              "Path: A\bB\tC");  // the model holds the bytes as glyphs
    EXPECT_EQ(screen::CursorY(), 2);

    FreshLister(25, false);
    TextMode = 1;
    std::strcpy(Path, "A\bB\tC");
    PrintLine(KindPath, nullptr);
    EXPECT_EQ(testhost::TakeStdout(), "Path: A\u25D8B\u25CBC\n");
}

TEST(ConsoleFields, AnInvalidOptionEchoesItsControlBytesAsGlyphs) {
    FreshLister();
    SetKova(nullptr);
    EXPECT_EQ(ReadOptionsOf({"/\b"}), 1);
    std::string out = testhost::TakeStdout();
    EXPECT_EQ(out.substr(0, out.find('\n')), "Korvala: \u25D8 is not a valid option");
}

}  // namespace
