// Every global of the lister, in one place. Options and start-up results are
// set while the program starts and only read afterwards; ResetListerGlobals
// puts them all back to their start values so tests can run the real paths.
#pragma once

#include <cstdint>

#include "common/extblock.h"

// Sort orders, as the options select them.
enum : std::int16_t {
    SortName = 0,
    SortNameReverse = 1,
    SortExt = 2,
    SortExtReverse = 3,
    SortDate = 4,
    SortDateReverse = 5,
    SortSize = 6,
    SortSizeReverse = 7,
};

// Marks that a listing entry's Color holds instead of a colour.
constexpr std::int16_t ColorDirectory = 100;
constexpr std::int16_t ColorFiller = 101;

constexpr int PathSize = 255;  // at most 254 characters and the zero

// The fields in an order that leaves no padding: a listing holds one per
// entry.
struct FileEntry {
    char Name[13];
    char Extension[4];
    std::uint8_t Attrib;
    std::uint16_t Time;
    std::uint16_t Date;
    std::int16_t Color;
    std::int64_t Size;  // 64-bit: today's files outgrow 32 bits
    FileEntry* Next;
};
static_assert(sizeof(FileEntry) == 40);

// Options.
extern std::int16_t SortType;
extern std::int16_t Columns;
extern std::int16_t PauseMode;
extern std::int16_t TextMode;
extern std::int16_t UpDown;
extern std::int16_t ScrollMode;
extern std::int16_t OptCount;

// Start-up results.
extern char Path[PathSize];
// The path argument in the letters it was typed in (code page 437, not
// upper-cased), so that a message names a missing directory as typed.
extern char TypedPath[PathSize];
extern std::int16_t Drive;
extern std::uint16_t ClusterSize;
extern std::uint64_t FreeBytes;
extern std::int16_t ScreenRows;

// The volume label as GetVolumeLabel first read it. The free-space line is
// printed again at every redraw of the viewer's last row; the label is read
// from the host once per run and kept.
struct KeptVolumeLabel {
    bool read;
    int result;  // GetVolumeLabel's: 0 labelled, 1 not
    char text[16];
};
extern KeptVolumeLabel VolumeLabel;

// The colour table, built from the configuration block at start.
extern EXTLIST MyExt[block::Slots];

// The entry list and its totals.
extern FileEntry* ListHead;
extern FileEntry* ListTail;
extern std::int64_t FileCount;
extern std::int64_t TotalBytes;
extern std::int64_t TotalAlloc;

void ResetListerGlobals();
