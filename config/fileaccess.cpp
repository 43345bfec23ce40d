// Loading the colour block out of the lister's file into MyExt and patching
// it in place, through the block's shared reader and writer.
#include "config/fileaccess.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "common/extblock.h"
#include "config/globals.h"
#include "platform/console/console.h"
#include "platform/console/program.h"
#include "platform/dosfs/toolfile.h"

static const char MsgCantOpen[] = "\r\nCan't Open KOVA.EXE\r\nProgram Can't Continue.\r\n";
static const char MsgNotValid[] = "Error: KOVA.EXE is not valid\r\n";
static const char MsgCantRead[] = "\r\nCan't Read KOVA.EXE\r\nProgram Can't Continue.\r\n";
static const char MsgCantWrite[] = "\r\nCan't Write KOVA.EXE\r\nChanges May Be Lost.\r\n";

// ---------------------------------------------------------------- failures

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

static std::string SystemReason() {
    return std::strerror(errno);
}

// ---------------------------------------------------------------- the file

namespace {

// The lister's file while it is open: the stream, closed on every way out,
// and the host file it is, for the message that names it.
struct ToolFile {
    dos::File stream;
    std::string hostPath;

    std::FILE* get() const { return stream.get(); }
    [[noreturn]] void Fail(const char* message, const std::string& reason) {
        stream.reset();
        ::Fail(message, hostPath, reason);
    }
    // The close that finishes a write is checked: it is where buffered
    // bytes meet the disk.
    void Close(const char* message) {
        if (std::fclose(stream.release()) != 0) Fail(message, SystemReason());
    }
};

}  // namespace

static ToolFile OpenToolFile(bool forUpdate) {
    dos::ToolFileNote note;
    dos::File stream = dos::OpenListerFile(forUpdate ? "r+b" : "rb", &note);
    if (!stream) Fail(MsgCantOpen, note.hostPath, note.reason);
    return {std::move(stream), note.hostPath};
}

// Where both markers first stand, read from the first byte.
static block::Places FindBlock(ToolFile& file) {
    std::rewind(file.get());
    block::MarkerScan scan;
    char chunk[4096];
    while (!block::BothFound(scan.Found)) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        block::ScanBytes(scan, chunk, got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) file.Fail(MsgCantRead, SystemReason());
    return scan.Found;
}

// A file without the marker is not a lister file.
static void RequireMarker(ToolFile& file, long place, const char* marker) {
    if (place < 0) file.Fail(MsgNotValid, std::string("no ") + marker + " marker");
}

// Reads exactly `length` bytes behind the marker at `marker`. A file that
// ends inside the field is not a lister file: loading it would show garbage
// and saving would grow the file.
static void ReadField(ToolFile& file, long marker, char* buffer, size_t length) {
    if (std::fseek(file.get(), marker + block::MarkerLength, SEEK_SET) != 0)
        file.Fail(MsgCantRead, SystemReason());
    if (std::fread(buffer, 1, length, file.get()) == length) return;
    if (std::ferror(file.get())) file.Fail(MsgCantRead, SystemReason());
    file.Fail(MsgNotValid, "ends inside the colour block");
}

// The extension field first, then the colour field, each refused as soon
// as it is found wanting.
static block::Fields ReadFields(ToolFile& file, const block::Places& places) {
    block::Fields fields;
    RequireMarker(file, places.Ext, KORVALA_EXT_MARKER);
    ReadField(file, places.Ext, fields.Ext, sizeof fields.Ext);
    RequireMarker(file, places.Clr, KORVALA_CLR_MARKER);
    ReadField(file, places.Clr, fields.Clr, sizeof fields.Clr);
    return fields;
}

// ---------------------------------------------------------------- loading

// The tool's own slots keep all three stored bytes, even behind a zero
// byte, so that a save gives them back unshifted.
void GetInfoFromFile() {
    ToolFile file = OpenToolFile(false);
    block::Places places = FindBlock(file);
    const block::Table table = block::Parse(ReadFields(file, places));
    file.Close(MsgCantRead);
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

static void WriteField(ToolFile& file, long marker, const char* text, size_t length) {
    if (std::fseek(file.get(), marker + block::MarkerLength, SEEK_SET) != 0)
        file.Fail(MsgCantWrite, SystemReason());
    if (std::fwrite(text, 1, length, file.get()) != length) file.Fail(MsgCantWrite, SystemReason());
}

// Patches only a block that stands as the lister carries it: in a file where
// either marker first turns up elsewhere (inside the other's field), a write
// behind it would overwrite the other marker or bytes that are no field.
// Both old fields are read first, so a file that has shrunk since loading is
// refused rather than grown.
void SaveChanges() {
    if (CHANGE == 0) return;
    ToolFile file = OpenToolFile(true);
    block::Places places = FindBlock(file);
    RequireMarker(file, places.Ext, KORVALA_EXT_MARKER);
    RequireMarker(file, places.Clr, KORVALA_CLR_MARKER);
    if (!block::InShape(places))
        file.Fail(MsgNotValid, "the colour block is out of shape; left unchanged");
    ReadFields(file, places);
    const block::Written text = block::Write(TableOfMyExt());
    WriteField(file, places.Clr, text.Clr, sizeof text.Clr);
    WriteField(file, places.Ext, text.Ext, sizeof text.Ext);
    file.Close(MsgCantWrite);
}

// ---------------------------------------------------------------- writable

void CheckListerFileWritable() {
    dos::ToolFileNote note;
    if (dos::OpenListerFile("r+b", &note)) {
        UnwritableNote.clear();
        return;
    }
    UnwritableNote = note.hostPath + ": " + note.reason;
}

void NameUnwritableFile() {
    if (UnwritableNote.empty()) return;
    dos::HostMessage("%s; changes cannot be saved", UnwritableNote.c_str());
}
