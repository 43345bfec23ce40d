#include "config/fileaccess.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/ascii.h"
#include "common/extblock.h"
#include "config/globals.h"
#include "config/scan.h"
#include "platform/console/console.h"
#include "platform/console/program.h"

static const char MsgCantOpen[] = "\r\nCan't Open KOVA.EXE\r\nProgram Can't Continue.\r\n";
static const char MsgNotValid[] = "Error: KOVA.EXE is not valid\r\n";
static const char MsgCantRead[] = "\r\nCan't Read KOVA.EXE\r\nProgram Can't Continue.\r\n";
static const char MsgCantWrite[] = "\r\nCan't Write KOVA.EXE\r\nChanges May Be Lost.\r\n";

// ---------------------------------------------------------------- search

// Length of the longest proper prefix of marker[0..len) that is also its
// suffix: where a partial match resumes after a mismatch, so that a marker
// preceded by its own first letters is still found.
static int FallbackLength(const char* marker, int len) {
    for (int k = len - 1; k > 0; --k) {
        if (std::memcmp(marker, marker + len - k, static_cast<size_t>(k)) == 0) return k;
    }
    return 0;
}

// How much of the marker is matched once `c` follows a match of `matched`.
static int AdvanceMatch(const char* marker, int matched, char c) {
    while (matched > 0 && marker[matched] != c) matched = FallbackLength(marker, matched);
    return marker[matched] == c ? matched + 1 : 0;
}

int FindMarker(std::FILE* file, const char* marker) {
    const int length = static_cast<int>(std::strlen(marker));
    int matched = 0;
    while (matched < length) {
        int c = std::fgetc(file);
        if (c == EOF) return std::ferror(file) ? MarkerReadError : MarkerMissing;
        matched = AdvanceMatch(marker, matched, static_cast<char>(c));
    }
    return MarkerFound;
}

// ---------------------------------------------------------------- failures

[[noreturn]] static void Fail(const char* message) {
    dos::textcolor(12);
    dos::cprintf("%s", message);
    dos::ProgramExit(1);
}

[[noreturn]] static void CloseAndFail(std::FILE* file, const char* message) {
    std::fclose(file);
    Fail(message);
}

// ---------------------------------------------------------------- opening

static std::string ToolPath(const char* name) {
    return ToolDir.empty() ? std::string(name) : ToolDir + "/" + name;
}

// DOS opens "kova.exe"; a Linux build of the lister has no extension, so the
// bare name is the fallback when there is no "kova.exe" at all.
static std::FILE* OpenByEitherName(const char* mode) {
    std::FILE* file = std::fopen(ToolPath("kova.exe").c_str(), mode);
    if (file == nullptr && errno == ENOENT) file = std::fopen(ToolPath("kova").c_str(), mode);
    return file;
}

// A file without its owner's write bit is read-only, as its DOS attribute
// shows; it must refuse an update even when the user (root) could write it.
static bool IsReadOnly(std::FILE* file) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0) return true;
    return (info.st_mode & S_IWUSR) == 0;
}

static std::FILE* OpenToolFile(bool forUpdate) {
    std::FILE* file = OpenByEitherName(forUpdate ? "r+b" : "rb");
    if (file == nullptr) Fail(MsgCantOpen);
    if (forUpdate && IsReadOnly(file)) CloseAndFail(file, MsgCantOpen);
    return file;
}

// Opens the file afresh and leaves it standing right behind `marker`.
static std::FILE* OpenAtMarker(bool forUpdate, const char* marker) {
    std::FILE* file = OpenToolFile(forUpdate);
    int found = FindMarker(file, marker);
    if (found == MarkerMissing) CloseAndFail(file, MsgNotValid);
    if (found == MarkerReadError) CloseAndFail(file, MsgCantRead);
    return file;
}

// Reads exactly `length` bytes. A file that ends inside the field is not a
// lister file: loading it would show garbage and saving would grow the file.
static void ReadField(std::FILE* file, char* buffer, size_t length) {
    if (std::fread(buffer, 1, length, file) == length) return;
    CloseAndFail(file, std::ferror(file) ? MsgCantRead : MsgNotValid);
}

static void ReadFieldBehind(const char* marker, char* buffer, size_t length) {
    std::FILE* file = OpenAtMarker(false, marker);
    ReadField(file, buffer, length);
    if (std::fclose(file) != 0) Fail(MsgCantRead);
}

// ---------------------------------------------------------------- loading

static void LoadExtensions() {
    char field[block::ExtReadLength];
    ReadFieldBehind(KORVALA_EXT_MARKER, field, sizeof field);
    // 24 groups of three: slot 23's group starts with the zero byte that ends
    // the field, so its text is empty.
    for (int i = 0; i < block::Slots; ++i) {
        std::memcpy(MyExt[i].Ext, field + 3 * i, 3);
        MyExt[i].Ext[3] = '\0';
    }
}

static void LoadColors() {
    char field[block::ClrLength];
    ReadFieldBehind(KORVALA_CLR_MARKER, field, sizeof field);
    for (int i = 0; i < block::Slots; ++i) {
        int value = HexDigitValue(field[i]);
        MyExt[i].Type = static_cast<std::int16_t>(value < 0 ? 0 : value);
    }
}

void GetInfoFromFile() {
    LoadExtensions();
    LoadColors();
}

// ---------------------------------------------------------------- saving

// Overwrites the `length` bytes behind `marker` with `text`. The old field is
// read first, so a file that has shrunk since loading is refused rather than
// grown; the seek back also turns the stream from reading to writing.
static void WriteFieldBehind(const char* marker, const char* text, size_t length) {
    std::FILE* file = OpenAtMarker(true, marker);
    long start = std::ftell(file);
    if (start < 0) CloseAndFail(file, MsgCantRead);
    char old[block::ExtReadLength];
    ReadField(file, old, length);
    if (std::fseek(file, start, SEEK_SET) != 0) CloseAndFail(file, MsgCantWrite);
    if (std::fwrite(text, 1, length, file) != length) CloseAndFail(file, MsgCantWrite);
    if (std::fclose(file) != 0) Fail(MsgCantWrite);
}

static char LowerHexDigit(std::int16_t type) { return "0123456789abcdef"[type & 15]; }

static void SaveColors() {
    char text[block::ClrLength];
    for (int i = 0; i < block::Slots; ++i) text[i] = LowerHexDigit(MyExt[i].Type);
    WriteFieldBehind(KORVALA_CLR_MARKER, text, sizeof text);
}

// All three stored bytes of each slot go back, even behind a zero byte that
// shortened the slot's text on loading: the field keeps its 69 characters and
// no later slot shifts.
static void SaveExtensions() {
    char text[block::ExtLength];
    for (int i = 0; i < block::SlotDirectory; ++i) std::memcpy(text + 3 * i, MyExt[i].Ext, 3);
    WriteFieldBehind(KORVALA_EXT_MARKER, text, sizeof text);
}

void SaveChanges() {
    if (CHANGE == 0) return;
    SaveColors();
    SaveExtensions();
}
