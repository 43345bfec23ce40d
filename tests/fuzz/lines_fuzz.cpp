// Fuzzes the listing's lines on the console: whatever the sizes of the
// entries, the column count and order, and the totals, entry count and free
// space, every line is drawn alone on a fresh screen and must end on the
// next row with column 80 left blank. A line that reached column 80 would
// wrap on the DOS console and push every later row down. Every row of
// entries must also read, field by field, as a formatter written here from
// the listing's field table makes it.
//
// Input: the column choice, the order, then FileCount, TotalBytes,
// TotalAlloc and FreeBytes (8 bytes each, little-endian), then 9 bytes per
// entry: its size and a byte whose low bit makes it a directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lister/colortable.h"
#include "lister/columns.h"
#include "lister/entrylist.h"
#include "lister/globals.h"
#include "lister/lines.h"
#include "platform/console/screen.h"
#include "platform/dosfs/dosfs.h"
#include "tests/fuzz/require.h"
#include "tests/support/test_host.h"

namespace {

// More entries than any memory holds: a count past it has no line to fit.
constexpr std::int64_t MostEntries = 99'999'999'999;
constexpr std::size_t MaxEntries = 120;

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint64_t Next(std::size_t bytes) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i, ++at)
            if (at < size) value |= std::uint64_t{data[at]} << (8 * i);
        return value;
    }
    bool Done() const { return at >= size; }
};

std::int64_t NonNegative(std::uint64_t value) {
    return static_cast<std::int64_t>(value & 0x7fff'ffff'ffff'ffffULL);
}

void AddEntries(Reader* in) {
    for (std::size_t i = 0; i < MaxEntries && !in->Done(); ++i) {
        dos::ffblk found{};
        std::snprintf(found.ff_name, sizeof found.ff_name, "F%05zu.TXT", i);
        found.ff_fsize = NonNegative(in->Next(8));
        found.ff_attrib = (in->Next(1) & 1) != 0 ? dos::FA_DIREC : dos::FA_ARCH;
        if (found.ff_attrib == dos::FA_DIREC) found.ff_fsize = 0;
        found.ff_fdate = (14 << 9) | (7 << 5) | 4;
        AddEntry(&found);
    }
}

// ---- The row, from the field table ----

// Widths of one column of the listing, by the column count.
int ColumnWidthOf(int columns) {
    switch (columns) {
        case 1:
            return 79;
        case 2:
            return 39;
        case 3:
            return 22;
        case 4:
            return 19;
        default:
            return 12;
    }
}

// Decimal digits with a comma before each group of three from the right.
std::string WithCommas(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A size in its field on the console: in full when it fits, else in the
// smallest of K, M, G, T (units of 1,024, rounded up) whose text and letter
// fit. False when none does.
bool SizeField(std::uint64_t size, std::size_t width, bool commas, std::string* field) {
    std::string full = commas ? WithCommas(size) : std::to_string(size);
    if (full.size() <= width) {
        *field = RightAligned(full, width);
        return true;
    }
    std::uint64_t unit = 1;
    for (char letter : {'K', 'M', 'G', 'T'}) {
        unit *= 1024;
        std::uint64_t count = size / unit + (size % unit != 0 ? 1 : 0);
        std::string text = (commas ? WithCommas(count) : std::to_string(count)) + letter;
        if (text.size() <= width) {
            *field = RightAligned(text, width);
            return true;
        }
    }
    return false;
}

std::string Padded(const char* text, std::size_t width) {
    std::string piece(text, strnlen(text, width));
    return piece + std::string(width - piece.size(), ' ');
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// One entry's fields; false when its size fits no field.
bool EntryFields(const FileEntry& entry, int columns, int position, std::string* out) {
    const bool filler = entry.Color == 101, directory = entry.Color == 100;
    *out +=
        filler ? std::string(12, ' ') : Padded(entry.Name, 8) + " " + Padded(entry.Extension, 3);
    if (columns == 6) return true;
    std::string size;
    if (columns == 4) {
        if (directory)
            size = position < 3 ? " <DIR> " : " <DIR>";
        else if (filler)
            size = std::string(7, ' ');
        else if (!SizeField(static_cast<std::uint64_t>(entry.Size), 7, false, &size))
            return false;
    } else if (directory) {
        size = "    <DIR> ";
    } else if (filler) {
        size = std::string(10, ' ');
    } else if (!SizeField(static_cast<std::uint64_t>(entry.Size), 10, true, &size)) {
        return false;
    }
    *out += size;
    if (columns > 2) return true;
    *out += (entry.Attrib & 32) != 0 ? 'A' : ' ';
    *out += (entry.Attrib & 2) != 0 ? 'H' : ' ';
    *out += (entry.Attrib & 4) != 0 ? 'S' : ' ';
    *out += (entry.Attrib & 1) != 0 ? 'R' : ' ';
    if (filler) {
        *out += std::string(13, ' ');
        return true;
    }
    *out += TwoDigits(entry.Date >> 5 & 15) + "-" + TwoDigits(entry.Date & 31) + "-" +
            TwoDigits((entry.Date >> 9) + 80);
    *out += TwoDigits(entry.Time >> 11) + ":" + TwoDigits(entry.Time >> 5 & 63);
    return true;
}

// The row starting at `row` as the console shows it, CP437 bytes; false
// when a size fits no field (left to the line check).
bool ExpectedRow(const FileEntry* row, int columns, std::string* out) {
    const FileEntry* entry = row;
    for (int position = 0; position < columns; ++position) {
        if (entry != nullptr) {
            if (!EntryFields(*entry, columns, position, out)) return false;
            entry = entry->Next;
        } else {
            *out += std::string(static_cast<std::size_t>(ColumnWidthOf(columns)), ' ');
        }
        if (position + 1 < columns) *out += static_cast<char>(179);
    }
    return true;
}

// The model's first row, trailing blanks dropped, against the expected one.
void CheckRowFields(const FileEntry* row) {
    std::string expected;
    if (!ExpectedRow(row, Columns, &expected)) return;
    expected.erase(expected.find_last_not_of(' ') + 1);
    std::string shown;
    for (int x = 1; x <= 80; ++x) shown += static_cast<char>(screen::At(x, 1).ch);
    shown.erase(shown.find_last_not_of(' ') + 1);
    FUZZ_REQUIRE(shown == expected);
}

// The line drawn alone: one row down, at its start, column 80 untouched.
void CheckLine(int kind, const FileEntry* row) {
    testhost::StartForTest(3, true);
    PrintLine(kind, row);
    if (kind == KindRow) CheckRowFields(row);
    FUZZ_REQUIRE(screen::At(80, 1).ch == ' ');
    FUZZ_REQUIRE(screen::CursorY() == 2 && screen::CursorX() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int ColumnChoices[] = {1, 2, 3, 4, 6};
    Reader in{data, size};
    ResetListerGlobals();
    testhost::StartForTest(25, true);
    LoadExtTable();
    Columns = static_cast<std::int16_t>(ColumnChoices[in.Next(1) % 5]);
    UpDown = static_cast<std::int16_t>(in.Next(1) & 1);
    ClusterSize = 4096;
    Drive = 16;
    std::strcpy(Path, "Q:\\*.*");  // no such drive: no label to read
    std::int64_t count = NonNegative(in.Next(8)) % (MostEntries + 1);
    std::int64_t bytes = NonNegative(in.Next(8));
    std::int64_t alloc = NonNegative(in.Next(8));
    FreeBytes = in.Next(8);
    AddEntries(&in);
    if (ListHead == nullptr) return 0;
    ArrangeColumns();
    FileCount = count;
    TotalBytes = bytes;
    TotalAlloc = alloc;

    for (int kind : {KindTitle, KindPath, KindTopRule}) CheckLine(kind, nullptr);
    for (const FileEntry* row = ListHead; row != nullptr; row = NextRow(row))
        CheckLine(KindRow, row);
    for (int kind : {KindBottomRule, KindTotals, KindFreeSpace}) CheckLine(kind, nullptr);
    FreeEntryList();
    return 0;
}
