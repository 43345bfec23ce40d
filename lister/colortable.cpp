// The extension colour table: built from the block in memory, and the colour each entry is listed
// in.
#include "lister/colortable.h"

#include <cstring>

#include "common/ascii.h"
#include "lister/globals.h"
#include "lister/textcmp.h"
#include "platform/dosfs/dosfs.h"

namespace {

// The version stamp and the configuration block, one contiguous run of
// initialised data. The configuration tool finds the block in the executable
// by its markers and rewrites the digits and extensions in place, so the
// table must be read from these bytes at run time: the array is volatile,
// which keeps the compiler from folding the shipped values into the code.
// Each marker text appears only here in the whole program.
#define KORVALA_STAMP                  \
    "VeRsIoN=Korvala Version 1.0a\r\n" \
    "Re-created for Linux terminals by the Korvala team\r\n"

__attribute__((used)) const volatile char StampAndBlock[] = KORVALA_STAMP
    "\0" KORVALA_EXT_MARKER KORVALA_SHIPPED_EXTS
    "\0" KORVALA_CLR_MARKER KORVALA_SHIPPED_CLRS;  // the literal's own zero ends the block

constexpr int StampLength = sizeof(KORVALA_STAMP);  // text and its zero
static_assert(sizeof(StampAndBlock) == StampLength + block::Length);

const volatile char* Block() {
    return StampAndBlock + StampLength;
}

// Which user slots hold three blanks in the block: those never match, even
// though their text in MyExt reads " ".
bool UnsetInBlock[block::Slots];

// The block's bytes copied out of the volatile array for the shared reader.
block::Table ReadBlock() {
    char bytes[block::Length];
    for (int i = 0; i < block::Length; ++i) bytes[i] = Block()[i];
    return block::ParseBlock(bytes);
}

// A slot's text up to its first zero byte; trailing padding blanks go, but a
// lone first blank stays (an unset slot reads " ").
void LoadSlotText(const block::Slot& slot, char* ext) {
    std::strcpy(ext, slot.Text);
    if (ext[2] == ' ') ext[2] = '\0';
    if (ext[1] == ' ') ext[1] = '\0';
}

// Every entry looks its extension up here, so a slot whose first letter
// differs is passed over without a full comparison; texts whose first
// letters differ, folded, never compare equal.
int SlotForExtension(const char* key) {
    char first = UpperAscii(key[0]);
    for (int slot = block::FirstUserSlot; slot <= block::LastUserSlot; ++slot) {
        if (UnsetInBlock[slot] || UpperAscii(MyExt[slot].Ext[0]) != first) continue;
        if (TextCompare(MyExt[slot].Ext, key) == 0) return slot;
    }
    return block::SlotUnknown;
}

// The slot of the extension looked up last: entries of one kind tend to
// come together, and a large directory looks one up for every entry.
struct LastLookup {
    char key[sizeof FileEntry::Extension];
    int slot;
};
LastLookup Last{{}, -1};

std::int16_t ColorForExtension(const char* key) {
    if (Last.slot < 0 || std::strncmp(Last.key, key, sizeof Last.key) != 0) {
        if (std::strlen(key) >= sizeof Last.key) return MyExt[SlotForExtension(key)].Type;
        std::strcpy(Last.key, key);
        Last.slot = SlotForExtension(key);
    }
    return MyExt[Last.slot].Type;
}

}  // namespace

const volatile char* ConfigBlockBytes() {
    return Block();
}

void LoadExtTable() {
    Last.slot = -1;
    const block::Table table = ReadBlock();
    for (int i = 0; i < block::Slots; ++i) {
        const block::Slot& slot = table[static_cast<size_t>(i)];
        std::memset(MyExt[i].Ext, 0, sizeof MyExt[i].Ext);
        LoadSlotText(slot, MyExt[i].Ext);
        MyExt[i].Type = slot.Colour;
        UnsetInBlock[i] = slot.Unset;
    }
}

std::int16_t ColorForEntry(const char* name, std::uint8_t attrib) {
    const char* dot = std::strchr(name, '.');
    std::int16_t color = dot ? ColorForExtension(dot + 1) : MyExt[block::SlotUnknown].Type;
    if (attrib & dos::FA_HIDDEN) color = MyExt[block::SlotHidden].Type;
    if (attrib & dos::FA_SYSTEM) color = MyExt[block::SlotSystem].Type;
    if (attrib & dos::FA_DIREC) color = ColorDirectory;
    return color;
}
