// Finding the colour block in the lister's file by its markers, loading it
// into MyExt and patching it in place.
#include "config/fileaccess.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "common/ascii.h"
#include "common/extblock.h"
#include "config/globals.h"
#include "config/scan.h"
#include "platform/console/console.h"
#include "platform/console/program.h"
#include "platform/dosfs/toolfile.h"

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

// The lister's file while it is open: the stream and the host file it is,
// for the message that names it.
struct ToolFile {
    std::FILE* stream;
    std::string hostPath;
};

// Ends the program after a failure: the tool's own message on its screen in
// colour 12, then the host's side on standard error, so that a user can tell
// which file was meant and what the system said.
[[noreturn]] static void Fail(const char* message, const std::string& hostPath,
                              const std::string& reason) {
    dos::textcolor(12);
    dos::cprintf("%s", message);
    dos::HostMessage("%s: %s", hostPath.c_str(), reason.c_str());
    dos::ProgramExit(1);
}

[[noreturn]] static void CloseAndFail(ToolFile& file, const char* message,
                                      const std::string& reason) {
    std::fclose(file.stream);
    Fail(message, file.hostPath, reason);
}

static std::string SystemReason() {
    return std::strerror(errno);
}

// ---------------------------------------------------------------- opening

static ToolFile OpenToolFile(bool forUpdate) {
    dos::ToolFileNote note;
    std::FILE* stream = dos::OpenListerFile(forUpdate ? "r+b" : "rb", &note);
    if (stream == nullptr) Fail(MsgCantOpen, note.hostPath, note.reason);
    return {stream, note.hostPath};
}

// Where the first occurrence of `marker` starts, searched from the first
// byte; the stream is left right behind it.
static long MarkerStart(ToolFile& file, const char* marker) {
    std::rewind(file.stream);
    int found = FindMarker(file.stream, marker);
    if (found == MarkerReadError) CloseAndFail(file, MsgCantRead, SystemReason());
    if (found == MarkerMissing)
        CloseAndFail(file, MsgNotValid, std::string("no ") + marker + " marker");
    long behind = std::ftell(file.stream);
    if (behind < 0) CloseAndFail(file, MsgCantRead, SystemReason());
    return behind - block::MarkerLength;
}

// Opens the file afresh and leaves it standing right behind `marker`.
static ToolFile OpenAtMarker(const char* marker) {
    ToolFile file = OpenToolFile(false);
    MarkerStart(file, marker);
    return file;
}

// Reads exactly `length` bytes. A file that ends inside the field is not a
// lister file: loading it would show garbage and saving would grow the file.
static void ReadField(ToolFile& file, char* buffer, size_t length) {
    if (std::fread(buffer, 1, length, file.stream) == length) return;
    if (std::ferror(file.stream)) CloseAndFail(file, MsgCantRead, SystemReason());
    CloseAndFail(file, MsgNotValid, "ends inside the colour block");
}

static void ReadFieldBehind(const char* marker, char* buffer, size_t length) {
    ToolFile file = OpenAtMarker(marker);
    ReadField(file, buffer, length);
    if (std::fclose(file.stream) != 0) Fail(MsgCantRead, file.hostPath, SystemReason());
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

// Where the two fields start in a file about to be patched. The markers
// must stand as the lister's block holds them, the colour marker right
// behind the 69 characters and the zero byte: in a file where either
// marker first turns up elsewhere (inside the other's field), a write
// behind it would overwrite the other marker or bytes that are no field.
struct FieldStarts {
    long ext;
    long clr;
};

static FieldStarts CheckedLayout(ToolFile& file) {
    long ext = MarkerStart(file, KORVALA_EXT_MARKER);
    long clr = MarkerStart(file, KORVALA_CLR_MARKER);
    if (clr != ext + block::ClrMarkerOffset)
        CloseAndFail(file, MsgNotValid, "the colour block is out of shape; left unchanged");
    return {ext + block::ExtOffset, ext + block::ClrOffset};
}

enum Field { ExtField, ClrField };

// Overwrites the first `length` bytes of `field` with `text`. The old field is
// read first, so a file that has shrunk since loading is refused rather than
// grown; the seek back also turns the stream from reading to writing.
static void WriteField(Field field, const char* text, size_t length) {
    ToolFile file = OpenToolFile(true);
    FieldStarts starts = CheckedLayout(file);
    long start = field == ExtField ? starts.ext : starts.clr;
    if (std::fseek(file.stream, start, SEEK_SET) != 0)
        CloseAndFail(file, MsgCantRead, SystemReason());
    char old[block::ExtReadLength];
    ReadField(file, old, length);
    if (std::fseek(file.stream, start, SEEK_SET) != 0)
        CloseAndFail(file, MsgCantWrite, SystemReason());
    if (std::fwrite(text, 1, length, file.stream) != length)
        CloseAndFail(file, MsgCantWrite, SystemReason());
    if (std::fclose(file.stream) != 0) Fail(MsgCantWrite, file.hostPath, SystemReason());
}

static char LowerHexDigit(std::int16_t type) {
    return "0123456789abcdef"[type & 15];
}

static void SaveColors() {
    char text[block::ClrLength];
    for (int i = 0; i < block::Slots; ++i) text[i] = LowerHexDigit(MyExt[i].Type);
    WriteField(ClrField, text, sizeof text);
}

// All three stored bytes of each slot go back, even behind a zero byte that
// shortened the slot's text on loading: the field keeps its 69 characters and
// no later slot shifts.
static void SaveExtensions() {
    char text[block::ExtLength];
    for (int i = 0; i < block::SlotDirectory; ++i) std::memcpy(text + 3 * i, MyExt[i].Ext, 3);
    WriteField(ExtField, text, sizeof text);
}

void SaveChanges() {
    if (CHANGE == 0) return;
    SaveColors();
    SaveExtensions();
}
