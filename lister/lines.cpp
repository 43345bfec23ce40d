#include "lister/lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/console/console.h"
#include "platform/dosfs/dosfs.h"

namespace {

// Box-drawing bytes of code page 437 and their plain-text stand-ins.
constexpr char RuleChar = '\xC4';
constexpr char TopJunction = '\xC2';
constexpr char BottomJunction = '\xC1';
constexpr char Separator = '\xB3';

enum : int {
    ColorTitle = 15,
    ColorFrame = 3,  // path, rules and separators
    ColorNumber = 11,
    ColorWords = 10,
    ColorLabel = 12,
    ColorSize = 14,
    ColorAttrib = 9,
    ColorDate = 10,
    ColorTime = 12,
};

int ColumnWidth() {
    switch (Columns) {
        case 1: return 79;
        case 2: return 39;
        case 3: return 22;
        case 6: return 12;
        default: return 19;
    }
}

// One piece of a line: in colour on the console, or plain on standard output.
void Piece(int color, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Piece(int color, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (TextMode) {
        dos::puts_stdout(text);
    } else {
        dos::textcolor(color);
        dos::cputs(text);
    }
}

// Blanks that go to standard output in both modes.
void StdoutBlanks(int count) { dos::printf("%*s", count, ""); }

// Kinds 1, 2, 5 and 6 clear the rest of the console row, so that the progress
// counter left there by the reading loop disappears.
void EndClearedLine() {
    dos::clreol();
    dos::puts_stdout("\n");
}

void PrintRule(char junction, char plainJunction) {
    dos::textcolor(ColorFrame);
    char rule[512];
    int length = 0;
    for (int column = 0; column < Columns; ++column) {
        for (int i = 0; i < ColumnWidth(); ++i) rule[length++] = TextMode ? '-' : RuleChar;
        if (column + 1 < Columns) rule[length++] = TextMode ? plainJunction : junction;
    }
    rule[length] = '\0';
    if (TextMode) {
        dos::puts_stdout(rule);
    } else {
        dos::cputs(rule);
    }
    dos::puts_stdout("\n");
}

void PrintTotals() {
    char count[32], bytes[32], alloc[32];
    FormatNumber(FileCount, count);
    FormatNumber(TotalBytes, bytes);
    FormatNumber(TotalAlloc, alloc);
    if (TextMode) {
        dos::printf("%4s", count);
        dos::printf(" files totaling ");
        dos::printf("%s bytes consuming ", bytes);
        dos::printf("%s bytes of disk space", alloc);
    } else {
        Piece(ColorNumber, "%4s", count);
        Piece(ColorWords, " files totaling ");
        Piece(ColorNumber, "%s ", bytes);
        Piece(ColorWords, "bytes consuming ");
        Piece(ColorNumber, "%s", alloc);
        Piece(ColorWords, " bytes of disk space");
    }
    EndClearedLine();
}

void PrintFreeSpace() {
    char free[32];
    FormatNumber(static_cast<std::int64_t>(FreeBytes), free);
    Piece(ColorNumber, "%10s ", free);
    Piece(ColorWords, "bytes available on drive ");
    Piece(ColorNumber, "%c:    ", 'A' + Drive);
    char label[16];
    if (GetVolumeLabel(Drive, label) == 0) {
        Piece(ColorWords, "Volume Label: ");
        Piece(ColorLabel, "%s", label);
    } else {
        Piece(ColorWords, "No Volume Label");
    }
    EndClearedLine();
}

int DirectoryColor() { return MyExt[block::SlotDirectory].Type; }

void PrintSizeField(const FileEntry* entry, int position) {
    bool directory = entry->Color == ColorDirectory;
    bool filler = entry->Color == ColorFiller;
    if (!TextMode) dos::textcolor(ColorSize);
    if (Columns == 4) {
        if (directory) {
            Piece(DirectoryColor(), " <DIR>");
            // The last column's directory mark stops one short of the width.
            if (position != 3) StdoutBlanks(1);
        } else if (filler) {
            StdoutBlanks(7);
        } else {
            Piece(ColorSize, "%7lld", static_cast<long long>(entry->Size));
        }
        return;
    }
    if (directory) {
        Piece(DirectoryColor(), "    <DIR> ");
        return;
    }
    char size[32] = "";
    if (!filler) FormatNumber(entry->Size, size);
    Piece(ColorSize, "%10s", size);
}

void PrintDetails(const FileEntry* entry) {
    std::uint8_t a = entry->Attrib;
    Piece(ColorAttrib, "%c%c%c%c", (a & dos::FA_ARCH) ? 'A' : ' ', (a & dos::FA_HIDDEN) ? 'H' : ' ',
          (a & dos::FA_SYSTEM) ? 'S' : ' ', (a & dos::FA_RDONLY) ? 'R' : ' ');
    if (entry->Color == ColorFiller) {
        // The filler's blanks split 5 and 8 rather than 8 and 5; same width.
        Piece(ColorDate, "%5s", "");
        Piece(ColorTime, "%8s", "");
        return;
    }
    char date[16], time[16];
    FormatDate(entry->Date, date);
    FormatTime(entry->Time, time);
    Piece(ColorDate, "%s", date);
    Piece(ColorTime, "%s", time);
}

void PrintEntry(const FileEntry* entry, int position) {
    int color = entry->Color == ColorDirectory ? DirectoryColor()
                : entry->Color == ColorFiller  ? 7
                                               : entry->Color;
    Piece(color, "%-8.8s %-3.3s", entry->Name, entry->Extension);
    if (Columns != 6) PrintSizeField(entry, position);
    if (Columns == 1 || Columns == 2) PrintDetails(entry);
}

void EndRowPosition(bool last) {
    if (!TextMode) dos::textcolor(ColorFrame);
    if (TextMode) {
        dos::puts_stdout(last ? "\n" : "|");
    } else {
        const char separator[] = {Separator, '\0'};
        dos::cputs(last ? "\r\n" : separator);
    }
}

void PrintRow(const FileEntry* entry) {
    for (int position = 0; position < Columns; ++position) {
        if (entry != nullptr) {
            PrintEntry(entry, position);
        } else {
            StdoutBlanks(ColumnWidth());  // a short last row in Left/Right order
        }
        EndRowPosition(position + 1 == Columns);
        if (entry != nullptr) entry = entry->Next;
    }
}

}  // namespace

void PrintLine(int kind, const FileEntry* entry) {
    switch (kind) {
        case KindRow: PrintRow(entry); break;
        case KindTitle:
            Piece(ColorTitle, "Korvala 1.0a");
            EndClearedLine();
            break;
        case KindPath:
            Piece(ColorFrame, "Path: %s", Path);
            EndClearedLine();
            break;
        case KindTopRule: PrintRule(TopJunction, '+'); break;
        case KindBottomRule: PrintRule(BottomJunction, '+'); break;
        case KindTotals: PrintTotals(); break;
        case KindFreeSpace: PrintFreeSpace(); break;
        default: break;
    }
}

const FileEntry* NextRow(const FileEntry* row) {
    for (int i = 0; i < Columns && row != nullptr; ++i) row = row->Next;
    return row;
}

void FormatNumber(std::int64_t value, char* text) {
    char digits[32];
    int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    int lead = length % 3 == 0 ? 3 : length % 3;
    int out = 0;
    for (int i = 0; i < length; ++i) {
        if (i > 0 && i >= lead && (i - lead) % 3 == 0) text[out++] = ',';
        text[out++] = digits[i];
    }
    text[out] = '\0';
}

void FormatTime(std::uint16_t time, char* text) {
    std::snprintf(text, 6, "%02d:%02d", (time >> 11) & 31, (time >> 5) & 63);
}

void FormatDate(std::uint16_t date, char* text) {
    std::snprintf(text, 9, "%02d-%02d-%02d", (date >> 5) & 15, date & 31, ((date >> 9) + 80) % 100);
}

// The label belongs to the file system that holds the listed directory, which
// the search pattern names; the drive letter alone cannot tell mount points
// apart.
int GetVolumeLabel(int /*drive*/, char* text) {
    dos::ffblk found{};
    if (dos::findfirst(Path, &found, dos::FA_LABEL) == 0) {
        std::snprintf(text, 16, "%s", found.ff_name);
        return 0;
    }
    std::strcpy(text, "No Volume Label");
    return 1;
}
