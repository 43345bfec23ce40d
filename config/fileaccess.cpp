// Loading the colour block out of the lister's file into MyExt and patching
// it in place (or replacing the file, while it runs), through the block's
// shared reader and writer.
#include "config/fileaccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "common/extblock.h"
#include "config/globals.h"
#include "platform/console/console.h"
#include "platform/console/program.h"
#include "platform/dosfs/file_io.h"
#include "platform/dosfs/replace.h"
#include "platform/dosfs/toolfile.h"

static const char MsgCantOpen[] = "\r\nCan't Open KOVA.EXE\r\nProgram Can't Continue.\r\n";
static const char MsgNotValid[] = "Error: KOVA.EXE is not valid\r\n";
static const char MsgCantRead[] = "\r\nCan't Read KOVA.EXE\r\nProgram Can't Continue.\r\n";
static const char MsgCantWrite[] = "\r\nCan't Write KOVA.EXE\r\nChanges May Be Lost.\r\n";

// ---------------------------------------------------------------- failures

// Each row the message writes on is cleared first, from where its text
// starts: on the bottom row the read-only notice would otherwise show on
// behind a shorter line and be read as part of it.
static void WriteOnClearedRows(const char* message) {
    for (const char* line = message; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        size_t length = end != nullptr ? static_cast<size_t>(end - line) + 1 : std::strlen(line);
        dos::clreol();
        dos::cprintf("%.*s", static_cast<int>(length), line);
        line += length;
    }
}

// Ends the program after a failure: the tool's own message on its screen in
// colour 12, then the host's side on standard error, so that a user can tell
// which file was meant and what the system said.
[[noreturn]] static void Fail(const char* message, const std::string& hostPath,
                              const std::string& reason) {
    dos::textcolor(12);
    WriteOnClearedRows(message);
    dos::HostMessage("%s: %s", hostPath.c_str(), reason.c_str());
    dos::ProgramExit(1);
}

static std::string ReasonOf(int error) {
    return std::strerror(error);
}

static std::string SystemReason() {
    return std::strerror(errno);
}

// ---------------------------------------------------------------- the file

namespace {

// The lister's file while it is open: the stream, closed on every way out,
// and the host file it is, for the message that names it. Its bytes are
// read and written through the descriptor at fixed places; the stream's
// buffer is never used.
struct ToolFile {
    dos::File stream;
    std::string hostPath;
    std::string openPath;
    // Opened for reading only, because the host refused to open it for
    // writing while it runs: a save replaces it instead of patching it.
    bool busy = false;

    int fd() const { return fileno(stream.get()); }
    [[noreturn]] void Fail(const char* message, const std::string& reason) {
        stream.reset();
        ::Fail(message, hostPath, reason);
    }
};

// What the load found, so that a save can tell whether someone else saved
// the block in between.
struct LoadedBlock {
    block::Places places;
    block::Fields fields;
};
LoadedBlock Loaded;

// Far above any lister: a file this large is refused unread, so a huge or
// sparse file cannot keep the tool scanning behind a blank screen.
constexpr off_t LargestLister = 256L * 1024 * 1024;

}  // namespace

static ToolFile OpenToolFile(const char* mode) {
    dos::ToolFileNote note;
    dos::File stream = dos::OpenListerFile(mode, &note);
    if (!stream) Fail(MsgCantOpen, note.hostPath, note.reason);
    return {std::move(stream), note.hostPath, note.openPath};
}

// Reads from `at` until `length` bytes or the end; how many came.
static size_t ReadAt(ToolFile& file, off_t at, char* buffer, size_t length) {
    long got = dos::ReadFileAt(file.fd(), at, buffer, length);
    if (got < 0) file.Fail(MsgCantRead, SystemReason());
    return static_cast<size_t>(got);
}

static void ScanSpan(ToolFile& file, block::MarkerScan& scan, dos::DataSpan span) {
    char chunk[64 * 1024];
    block::ScanSkipTo(scan, static_cast<long>(span.Start));
    for (off_t at = span.Start; at < span.End && !block::BothFound(scan.Found);) {
        size_t want = static_cast<size_t>(std::min<off_t>(span.End - at, sizeof chunk));
        size_t got = ReadAt(file, at, chunk, want);
        block::ScanBytes(scan, chunk, got);
        if (got < want) return;
        at += static_cast<off_t>(got);
    }
}

// Where both markers first stand, read from the first byte; the holes of a
// sparse file, zeros that hold no marker, are passed over unread.
static block::Places FindBlock(ToolFile& file) {
    off_t size = dos::SizeOfFile(file.fd());
    if (size < 0) file.Fail(MsgCantRead, SystemReason());
    if (size > LargestLister) file.Fail(MsgNotValid, "too large to be the lister");
    block::MarkerScan scan;
    for (dos::DataSpan span = dos::NextDataSpan(file.fd(), 0, size);
         span.Start < span.End && !block::BothFound(scan.Found);
         span = dos::NextDataSpan(file.fd(), span.End, size))
        ScanSpan(file, scan, span);
    return scan.Found;
}

// A file without the marker is not a lister file.
static void RequireMarker(ToolFile& file, long place, const char* marker) {
    if (place < 0) file.Fail(MsgNotValid, std::string("no ") + marker + " marker");
}

// Reads exactly `length` bytes from `at`. A file that ends inside them is
// not a lister file: loading it would show garbage and saving would grow
// the file.
static void ReadExactly(ToolFile& file, long at, char* buffer, size_t length) {
    if (ReadAt(file, at, buffer, length) < length)
        file.Fail(MsgNotValid, "ends inside the colour block");
}

// The extension field first, then the colour field, each refused as soon
// as it is found wanting.
static block::Fields ReadFields(ToolFile& file, const block::Places& places) {
    block::Fields fields;
    RequireMarker(file, places.Ext, KORVALA_EXT_MARKER);
    ReadExactly(file, places.Ext + block::MarkerLength, fields.Ext, sizeof fields.Ext);
    RequireMarker(file, places.Clr, KORVALA_CLR_MARKER);
    ReadExactly(file, places.Clr + block::MarkerLength, fields.Clr, sizeof fields.Clr);
    return fields;
}

// ---------------------------------------------------------------- loading

// The tool's own slots keep all three stored bytes, even behind a zero
// byte, so that a save gives them back unshifted.
void GetInfoFromFile() {
    ToolFile file = OpenToolFile("rb");
    Loaded.places = FindBlock(file);
    Loaded.fields = ReadFields(file, Loaded.places);
    file.stream.reset();
    const block::Table table = block::Parse(Loaded.fields);
    for (int i = 0; i < block::Slots; ++i) {
        const block::Slot& slot = table[static_cast<size_t>(i)];
        std::memcpy(MyExt[i].Ext, slot.Text, sizeof MyExt[i].Ext);
        MyExt[i].Type = slot.Colour;
    }
}

// ---------------------------------------------------------------- saving

static block::Table TableOfMyExt() {
    block::Table table{};
    for (int i = 0; i < block::Slots; ++i) {
        block::Slot& slot = table[static_cast<size_t>(i)];
        std::memcpy(slot.Text, MyExt[i].Ext, sizeof slot.Text);
        slot.Colour = MyExt[i].Type;
        slot.Unset = ExtIsUnset(MyExt[i]);
    }
    return table;
}

// A file the host will not open for writing while it runs is opened for
// reading, to be replaced rather than patched.
static ToolFile OpenForSave() {
    dos::ToolFileNote note;
    dos::File stream = dos::OpenListerFile("r+b", &note);
    if (stream) return {std::move(stream), note.hostPath, note.openPath};
    if (note.error != ETXTBSY) Fail(MsgCantOpen, note.hostPath, note.reason);
    ToolFile file = OpenToolFile("rb");
    file.busy = true;
    return file;
}

// Opened and locked against another tool's save, and still the file the
// name stands for: another save may have renamed a new file over it while
// this one waited for the lock.
static ToolFile OpenLockedForSave() {
    for (;;) {
        ToolFile file = OpenForSave();
        bool stillNamed = false;
        if (int error = dos::LockForSave(file.fd(), file.openPath, &stillNamed); error != 0)
            file.Fail(MsgCantOpen, ReasonOf(error));
        if (stillNamed) return file;
    }
}

// The block as it stands now, against the one loaded: a difference is
// another save since, whose table this save replaces whole.
static void WarnIfSavedMeanwhile(const ToolFile& file, const block::Places& places,
                                 const char* now) {
    bool same =
        places.Ext == Loaded.places.Ext && places.Clr == Loaded.places.Clr &&
        std::memcmp(now + block::ExtOffset, Loaded.fields.Ext, sizeof Loaded.fields.Ext) == 0 &&
        std::memcmp(now + block::ClrOffset, Loaded.fields.Clr, sizeof Loaded.fields.Clr) == 0;
    if (!same)
        dos::HostMessage(
            "%s: its colour table was changed by another program since it was loaded; "
            "this table replaces it",
            file.hostPath.c_str());
}

// Both fields and the bytes between them in one write: a kill at any
// moment leaves the old table or the new, never the new colours beside the
// old extensions. On the disk before the tool says it is done.
static void WriteInPlace(ToolFile& file, long at, const char* span, size_t length) {
    if (int error = dos::WriteAtAndSync(file.fd(), at, span, length); error != 0)
        file.Fail(MsgCantWrite, ReasonOf(error));
}

// Patches only a block that stands as the lister carries it: in a file where
// either marker first turns up elsewhere (inside the other's field), a write
// behind it would overwrite the other marker or bytes that are no field.
// The whole span is read first, so a file that has shrunk since loading is
// refused rather than grown.
void SaveChanges() {
    if (CHANGE == 0) return;
    ToolFile file = OpenLockedForSave();
    block::Places places = FindBlock(file);
    RequireMarker(file, places.Ext, KORVALA_EXT_MARKER);
    RequireMarker(file, places.Clr, KORVALA_CLR_MARKER);
    if (!block::InShape(places))
        file.Fail(MsgNotValid, "the colour block is out of shape; left unchanged");
    // From the extension marker to the colour field's end: the span
    // written, both fields and the marker between them as they stand.
    char bytes[block::ClrZeroOffset];
    ReadExactly(file, places.Ext, bytes, sizeof bytes);
    WarnIfSavedMeanwhile(file, places, bytes);
    const block::Written text = block::Write(TableOfMyExt());
    std::memcpy(bytes + block::ExtOffset, text.Ext, sizeof text.Ext);
    std::memcpy(bytes + block::ClrOffset, text.Clr, sizeof text.Clr);
    const char* span = bytes + block::ExtOffset;
    const size_t length = sizeof bytes - block::ExtOffset;
    const long at = places.Ext + block::ExtOffset;
    if (!file.busy) {
        WriteInPlace(file, at, span, length);
        return;
    }
    int error = dos::ReplaceWithPatchedCopy(file.openPath, file.fd(), at, span, length);
    if (error != 0) file.Fail(MsgCantWrite, ReasonOf(error));
}

// ---------------------------------------------------------------- writable

// A file that is busy (running) is saved by replacing it, so it is not
// read-only.
void CheckListerFileWritable() {
    dos::ToolFileNote note;
    if (dos::OpenListerFile("r+b", &note) || note.error == ETXTBSY) {
        UnwritableNote.clear();
        return;
    }
    UnwritableNote = note.hostPath + ": " + note.reason;
}

void NameUnwritableFile() {
    if (UnwritableNote.empty()) return;
    dos::HostMessage("%s; changes cannot be saved", UnwritableNote.c_str());
}
