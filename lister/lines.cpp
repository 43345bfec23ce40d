// Every line of the listing after reading, through PrintLine. Each piece
// goes through one writer that chooses between the console in colour and
// standard output in plain text; nothing else here asks which mode is on.
#include "lister/lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "lister/longnames.h"
#include "lister/units.h"
#include "platform/console/console.h"
#include "platform/dosfs/dosfs.h"

namespace {

// Box-drawing bytes of code page 437 and their plain-text stand-ins.
constexpr char RuleChar = '\xC4';
constexpr char TopJunction = '\xC2';
constexpr char BottomJunction = '\xC1';
constexpr char Separator[] = "\xB3";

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

// The console's DOS ancestor wraps a line that reaches column 80.
constexpr size_t ConsoleLineLimit = 79;

int ColumnWidth() {
    switch (Columns) {
        case 1:
            return 79;
        case 2:
            return 39;
        case 3:
            return 22;
        case 6:
            return 12;
        default:
            return 19;
    }
}

// Blanks that go to standard output in both modes.
void StdoutBlanks(int count) {
    char blanks[ConsoleLineLimit + 1];
    while (count > 0) {
        size_t length = std::min(static_cast<size_t>(count), ConsoleLineLimit);
        std::memset(blanks, ' ', length);
        blanks[length] = '\0';
        dos::puts_stdout(blanks);
        count -= static_cast<int>(length);
    }
}

// The fields of a row are filled by hand rather than through printf: a
// listing fills a few for every entry.

// `text` (`length` bytes) right-aligned in `width` places at `field`; a
// longer text whole.
void RightAlignedField(const char* text, size_t length, int width, char* field) {
    size_t blanks = length < static_cast<size_t>(width) ? static_cast<size_t>(width) - length : 0;
    std::memset(field, ' ', blanks);
    std::memcpy(field + blanks, text, length + 1);
}

// `text` cut or padded with blanks to `width` places at `field`; returns the
// end of the field.
char* LeftAlignedField(const char* text, size_t width, char* field) {
    size_t length = strnlen(text, width);
    std::memcpy(field, text, length);
    std::memset(field + length, ' ', width - length);
    return field + width;
}

// Two decimal digits of `value` (below 100) at `text`; returns their end.
char* TwoDigits(int value, char* text) {
    text[0] = static_cast<char>('0' + value / 10);
    text[1] = static_cast<char>('0' + value % 10);
    return text + 2;
}

// Kinds 1, 2, 5 and 6 clear the rest of the console row, so that the progress
// counter left there by the reading loop disappears.
void EndClearedLine() {
    dos::clreol();
    dos::puts_stdout("\n");
}

void PrintRule(char junction, char plainJunction) {
    std::string console, plain;
    for (int column = 0; column < Columns; ++column) {
        console.append(static_cast<size_t>(ColumnWidth()), RuleChar);
        plain.append(static_cast<size_t>(ColumnWidth()), '-');
        if (column + 1 < Columns) {
            console += junction;
            plain += plainJunction;
        }
    }
    // The rule's colour is set in plain text too, where it shows nowhere.
    dos::textcolor(ColorFrame);
    PieceOf(ColorFrame, console.c_str(), plain.c_str());
    dos::puts_stdout("\n");
}

// The totals and free-space lines are built from parts: words, or a byte
// count that the console may write in a unit of 1,024 so that the line stays
// short of column 80. All the counts of a line take the same unit, the
// smallest that makes it fit; plain text has them in full.
struct Part {
    int color;
    std::string words;
    std::int64_t bytes = -1;  // -1: the part is only words
    size_t width = 0;         // a count right-aligned in this many places
    std::string after;
};

Part Words(int color, std::string text) {
    return {color, std::move(text), -1, 0, ""};
}
Part Bytes(std::int64_t value, size_t width = 0, std::string after = "") {
    return {ColorNumber, "", value, width, std::move(after)};
}

std::string RightAligned(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string PartText(const Part& part, int unit) {
    if (part.bytes < 0) return part.words;
    return RightAligned(InUnit(part.bytes, unit), part.width) + part.after;
}

// The smallest unit in which the parts fit the console line; the largest
// when none does (a count beyond what any memory holds).
int UnitThatFits(const std::vector<Part>& parts) {
    for (int unit = 0; unit < UnitCount; ++unit) {
        size_t length = 0;
        for (const Part& part : parts) length += PartText(part, unit).size();
        if (length <= ConsoleLineLimit) return unit;
    }
    return UnitCount - 1;
}

void PrintParts(const std::vector<Part>& parts) {
    int unit = UnitThatFits(parts);
    for (const Part& part : parts)
        PieceOf(part.color, PartText(part, unit).c_str(), PartText(part, 0).c_str());
    EndClearedLine();
}

void PrintTotals() {
    char count[32];
    std::snprintf(count, sizeof count, "%4s", FormatNumber(FileCount).c_str());
    PrintParts({
        Words(ColorNumber, count),
        Words(ColorWords, " files totaling "),
        Bytes(TotalBytes, 0, " "),
        Words(ColorWords, "bytes consuming "),
        Bytes(TotalAlloc),
        Words(ColorWords, " bytes of disk space"),
    });
}

void PrintFreeSpace() {
    auto freeBytes = static_cast<std::int64_t>(
        std::min<std::uint64_t>(FreeBytes, std::numeric_limits<std::int64_t>::max()));
    char drive[16];
    std::snprintf(drive, sizeof drive, "%c:    ", 'A' + Drive);
    char label[16];
    bool labelled = GetVolumeLabel(Drive, label) == 0;
    std::vector<Part> parts = {
        Bytes(freeBytes, 10, " "),
        Words(ColorWords, "bytes available on drive "),
        Words(ColorNumber, drive),
        Words(ColorWords, labelled ? "Volume Label: " : "No Volume Label"),
    };
    if (labelled) parts.push_back(Words(ColorLabel, label));
    PrintParts(parts);
}

int DirectoryColor() {
    return MyExt[block::SlotDirectory].Type;
}

// The size in its field: in full in plain text, fitted to the field on the
// console. A size that fits its field in full reads the same in both.
void PrintSize(std::int64_t size, int width, bool commas) {
    char full[NumberSize], plain[NumberSize];
    size_t length = Digits(size, commas, full);
    RightAlignedField(full, length, width, plain);
    if (length <= static_cast<size_t>(width)) {
        PieceOf(ColorSize, plain, plain);
        return;
    }
    char fitted[NumberSize], console[NumberSize];
    RightAlignedField(fitted, FittedSize(size, width, commas, fitted), width, console);
    PieceOf(ColorSize, console, plain);
}

void PrintSizeField(const FileEntry* entry, int position) {
    bool directory = entry->Color == ColorDirectory;
    bool filler = entry->Color == ColorFiller;
    if (Columns == 4) {
        if (directory) {
            Piece(DirectoryColor(), " <DIR>");
            // The last column's directory mark stops one short of the width.
            if (position != 3) StdoutBlanks(1);
        } else if (filler) {
            StdoutBlanks(7);
        } else {
            PrintSize(entry->Size, 7, false);
        }
        return;
    }
    if (directory) {
        Piece(DirectoryColor(), "    <DIR> ");
    } else if (filler) {
        Piece(ColorSize, "          ");
    } else {
        PrintSize(entry->Size, 10, true);
    }
}

void PrintDetails(const FileEntry* entry) {
    std::uint8_t a = entry->Attrib;
    const char letters[] = {(a & dos::FA_ARCH) ? 'A' : ' ', (a & dos::FA_HIDDEN) ? 'H' : ' ',
                            (a & dos::FA_SYSTEM) ? 'S' : ' ', (a & dos::FA_RDONLY) ? 'R' : ' ',
                            '\0'};
    Piece(ColorAttrib, letters);
    if (entry->Color == ColorFiller) {
        // The filler's blanks split 5 and 8 rather than 8 and 5; same width.
        Piece(ColorDate, "     ");
        Piece(ColorTime, "        ");
        return;
    }
    char date[16], time[16];
    FormatDate(entry->Date, date);
    FormatTime(entry->Time, time);
    Piece(ColorDate, date);
    Piece(ColorTime, time);
}

// DOS 7 showed a long name right of the short one, from column 41; on the
// console it stops at column 79, short of the wrap.
constexpr std::size_t LongNameRoom = ConsoleLineLimit - 40;
constexpr char CutMark = '\xAF';  // "»"

void PrintLongName(const FileEntry* entry, int color) {
    const std::string* hostName = LongNameOf(entry);
    if (hostName == nullptr) return;
    if (TextMode) {
        dos::puts_stdout(" ");
        dos::puts_stdout_utf8(PlainLongName(*hostName));
        return;
    }
    std::string shown = dos::TypedPathToCp437(hostName->c_str());
    if (shown.size() > LongNameRoom) {
        shown.resize(LongNameRoom - 1);
        shown += CutMark;
    }
    dos::textcolor(color);
    dos::cputs(" ");
    dos::cputs_glyphs(shown.c_str());
}

void PrintEntry(const FileEntry* entry, int position) {
    int color = entry->Color == ColorDirectory ? DirectoryColor()
                : entry->Color == ColorFiller  ? 7
                                               : entry->Color;
    char name[16];
    char* end = LeftAlignedField(entry->Name, 8, name);
    *end++ = ' ';
    *LeftAlignedField(entry->Extension, 3, end) = '\0';
    Piece(color, name);
    if (Columns != 6) PrintSizeField(entry, position);
    if (Columns == 1 || Columns == 2) PrintDetails(entry);
    if (Columns == 1) PrintLongName(entry, color);
}

void EndRowPosition(bool last) {
    if (last) {
        PieceOf(ColorFrame, "\r\n", "\n");
    } else {
        PieceOf(ColorFrame, Separator, "|");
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

constexpr char PathLabel[] = "Path: ";

// A deep folder's path would wrap on the console and push the title away:
// the drive and its "\" stay, then "...\" and the last components, whole,
// as many as fit. A last component too long even alone is cut at the edge.
std::string ConsolePath(const std::string& path) {
    size_t room = ConsoleLineLimit - (sizeof PathLabel - 1);
    if (path.size() <= room) return path;
    std::string head = path.substr(0, path.find('\\') + 1) + "...\\";
    size_t tail = path.rfind('\\');
    for (size_t at = tail; at != std::string::npos && at > 0; at = path.rfind('\\', at - 1)) {
        if (head.size() + path.size() - (at + 1) > room) break;
        tail = at;
    }
    return (head + path.substr(tail + 1)).substr(0, room);
}

// The path comes from the user's typing: its bytes are shown, never obeyed.
// Plain text has no edge and keeps it whole.
void PrintPath() {
    Piece(ColorFrame, PathLabel);
    DataPiece(ColorFrame, TextMode ? Path : ConsolePath(Path).c_str());
    EndClearedLine();
}

}  // namespace

void PieceOf(int color, const char* console, const char* plain) {
    if (TextMode) {
        dos::puts_stdout(plain);
    } else {
        dos::textcolor(color);
        dos::cputs(console);
    }
}

void Piece(int color, const char* text) {
    PieceOf(color, text, text);
}

void DataPiece(int color, const char* text) {
    if (TextMode) {
        dos::puts_stdout_glyphs(text);
    } else {
        dos::textcolor(color);
        dos::cputs_glyphs(text);
    }
}

void PrintLine(int kind, const FileEntry* entry) {
    switch (kind) {
        case KindRow:
            PrintRow(entry);
            break;
        case KindTitle:
            Piece(ColorTitle, "Korvala 1.0a");
            EndClearedLine();
            break;
        case KindPath:
            PrintPath();
            break;
        case KindTopRule:
            PrintRule(TopJunction, '+');
            break;
        case KindBottomRule:
            PrintRule(BottomJunction, '+');
            break;
        case KindTotals:
            PrintTotals();
            break;
        case KindFreeSpace:
            PrintFreeSpace();
            break;
        default:
            break;
    }
}

const FileEntry* NextRow(const FileEntry* row) {
    for (int i = 0; i < Columns && row != nullptr; ++i) row = row->Next;
    return row;
}

void FormatTime(std::uint16_t time, char* text) {
    char* end = TwoDigits((time >> 11) & 31, text);
    *end++ = ':';
    *TwoDigits((time >> 5) & 63, end) = '\0';
}

void FormatDate(std::uint16_t date, char* text) {
    char* end = TwoDigits((date >> 5) & 15, text);
    *end++ = '-';
    end = TwoDigits(date & 31, end);
    *end++ = '-';
    *TwoDigits(((date >> 9) + 80) % 100, end) = '\0';
}

// The label belongs to the file system that holds the listed directory, which
// the search pattern names; the drive letter alone cannot tell mount points
// apart.
int GetVolumeLabel(int /*drive*/, char* text) {
    if (!VolumeLabel.read) {
        dos::ffblk found{};
        VolumeLabel.read = true;
        VolumeLabel.result = dos::findfirst(Path, &found, dos::FA_LABEL) == 0 ? 0 : 1;
        std::snprintf(VolumeLabel.text, sizeof VolumeLabel.text, "%s",
                      VolumeLabel.result == 0 ? found.ff_name : "No Volume Label");
    }
    std::strcpy(text, VolumeLabel.text);
    return VolumeLabel.result;
}
