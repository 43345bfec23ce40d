// Fuzzes the listing's lines on the console: whatever the sizes of the
// entries, the column count and order, and the totals, entry count and free
// space, every line is drawn alone on a fresh screen and must end on the
// next row with column 80 left blank. A line that reached column 80 would
// wrap on the DOS console and push every later row down.
//
// Input: the column choice, the order, then FileCount, TotalBytes,
// TotalAlloc and FreeBytes (8 bytes each, little-endian), then 9 bytes per
// entry: its size and a byte whose low bit makes it a directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// The line drawn alone: one row down, at its start, column 80 untouched.
void CheckLine(int kind, const FileEntry* row) {
    testhost::StartForTest(3, true);
    PrintLine(kind, row);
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
