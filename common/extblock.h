// The colour configuration block that lives inside the lister's executable
// and that the configuration tool patches in place: its layout, and the one
// reader and writer of it that both programs use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The markers are macros, not objects: the lister must carry each marker
// exactly once (in its block), and a named constant could be emitted a second
// time into the binary.
#define KORVALA_EXT_MARKER "KoRvAlAeXt="
#define KORVALA_CLR_MARKER "kOrVaLaClR="

struct EXTLIST {
    char Ext[4];        // up to three characters and a zero
    std::int16_t Type;  // colour number 0..15
};

namespace block {

constexpr int Slots = 24;
constexpr int SlotUnknown = 0;
constexpr int FirstUserSlot = 1;
constexpr int LastUserSlot = 20;
constexpr int SlotHidden = 21;
constexpr int SlotSystem = 22;
constexpr int SlotDirectory = 23;

constexpr int MarkerLength = 11;
// Offsets from the first byte of the extension marker.
constexpr int ExtOffset = MarkerLength;                    // 69 extension characters
constexpr int ExtLength = 69;                              // slots 0..22, 3 each
constexpr int ExtReadLength = 72;                          // 24 groups of 3 are read
constexpr int ExtZeroOffset = ExtOffset + ExtLength;       // 80
constexpr int ClrMarkerOffset = ExtZeroOffset + 1;         // 81
constexpr int ClrOffset = ClrMarkerOffset + MarkerLength;  // 92
constexpr int ClrLength = Slots;                           // one hex digit a slot
constexpr int ClrZeroOffset = ClrOffset + ClrLength;       // 116
constexpr int Length = ClrZeroOffset + 1;                  // 117

static_assert(sizeof(KORVALA_EXT_MARKER) - 1 == MarkerLength);
static_assert(sizeof(KORVALA_CLR_MARKER) - 1 == MarkerLength);
static_assert(ExtLength == 3 * (Slots - 1));
static_assert(ExtReadLength == 3 * Slots);
static_assert(ExtZeroOffset == 80 && ClrMarkerOffset == 81);
static_assert(ClrOffset == 92 && ClrZeroOffset == 116 && Length == 117);

// The shipped contents.
#define KORVALA_SHIPPED_EXTS "   EXECOMBATTXTDOCSYSINIC  H  F  PASOBJGIFJPGPCX                     "
#define KORVALA_SHIPPED_CLRS "7BACFF3E91625DDD7777788D"
static_assert(sizeof(KORVALA_SHIPPED_EXTS) - 1 == ExtLength);
static_assert(sizeof(KORVALA_SHIPPED_CLRS) - 1 == ClrLength);

// ---------------------------------------------------------------- finding

// Where the first occurrence of each marker starts, counted from the first
// byte of the file; -1 while none has turned up.
struct Places {
    long Ext = -1;
    long Clr = -1;
};

// A search for both markers over a file's bytes, fed in order in pieces of
// any size. Only the first occurrence of each counts, letter case included.
// The tool's alone: the lister knows where its block is.
struct MarkerScan {
    Places Found;
    long Seen = 0;  // bytes fed so far
    int ExtMatched = 0;
    int ClrMatched = 0;
};

void ScanBytes(MarkerScan& scan, const char* bytes, std::size_t count);

// Goes on at `offset`, past bytes never fed: a hole of a sparse file, all
// zeros, in which no marker (zero-free) can stand or go on.
void ScanSkipTo(MarkerScan& scan, long offset);

inline bool BothFound(const Places& places) {
    return places.Ext >= 0 && places.Clr >= 0;
}

// The layout check: the first colour marker stands right behind the first
// extension marker's 69 characters and zero, as the lister carries them. Only
// then do the two fields lie where a writer can patch them without touching
// a marker or bytes that belong to neither field.
inline bool InShape(const Places& places) {
    return places.Ext >= 0 && places.Clr == places.Ext + ClrMarkerOffset;
}

// ---------------------------------------------------------------- reading

// One slot as the block stores it.
struct Slot {
    // The three stored bytes and a zero. Read as a text, a zero byte among
    // them ends it early; all three are kept so that a writer puts them back
    // as they were and no later slot shifts.
    char Text[4];
    std::int16_t Colour;  // 0..15; a byte that is no hexadecimal digit reads 0
    bool Unset;           // the stored text is three blanks: no extension
};
using Table = std::array<Slot, Slots>;

// The bytes behind each marker: 24 groups of three behind the extension
// marker (the last group starts with the zero that ends the field, so slot 23
// has no text) and one digit a slot behind the colour marker.
struct Fields {
    char Ext[ExtReadLength];
    char Clr[ClrLength];
};

bool IsUnsetText(const char* text);

Table Parse(const Fields& fields);

// The block as the lister carries it, `Length` bytes from the extension
// marker's first byte on.
Table ParseBlock(const char* bytes);

// ---------------------------------------------------------------- writing

// What a writer puts behind the markers; the markers and both zeros are
// never written.
struct Written {
    char Ext[ExtLength];  // slots 0..22: three blanks for an unset slot
    char Clr[ClrLength];  // lower-case digits
};

Written Write(const Table& table);

}  // namespace block
