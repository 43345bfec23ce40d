// The colour configuration block that lives inside the lister's executable
// and that the configuration tool patches in place. One definition of its
// layout for both programs.
#pragma once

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
static_assert(ExtZeroOffset == 80 && ClrOffset == 92 && ClrZeroOffset == 116);

// The shipped contents.
#define KORVALA_SHIPPED_EXTS "   EXECOMBATTXTDOCSYSINIC  H  F  PASOBJGIFJPGPCX                     "
#define KORVALA_SHIPPED_CLRS "7BACFF3E91625DDD7777788D"
static_assert(sizeof(KORVALA_SHIPPED_EXTS) - 1 == ExtLength);
static_assert(sizeof(KORVALA_SHIPPED_CLRS) - 1 == ClrLength);

}  // namespace block
