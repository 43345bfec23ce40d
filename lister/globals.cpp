// The lister's globals and their start values.
#include "lister/globals.h"

#include <cstring>

#include "lister/entrylist.h"

std::int16_t SortType;
std::int16_t Columns;
std::int16_t PauseMode;
std::int16_t TextMode;
std::int16_t UpDown;
std::int16_t ScrollMode;
std::int16_t OptCount;

char Path[PathSize];
char TypedPath[PathSize];
std::int16_t Drive;
std::uint16_t ClusterSize;
std::uint64_t FreeBytes;
std::int16_t ScreenRows;
KeptVolumeLabel VolumeLabel;

EXTLIST MyExt[block::Slots];

FileEntry* ListHead;
FileEntry* ListTail;
std::int64_t FileCount;
std::int64_t TotalBytes;
std::int64_t TotalAlloc;

void ResetListerGlobals() {
    SortType = SortName;
    Columns = 4;
    PauseMode = 1;
    TextMode = 0;
    UpDown = 1;
    ScrollMode = 0;
    OptCount = 0;
    std::memset(Path, 0, sizeof Path);
    std::memset(TypedPath, 0, sizeof TypedPath);
    Drive = 0;
    ClusterSize = 512;
    FreeBytes = 0;
    ScreenRows = 24;
    VolumeLabel = KeptVolumeLabel{};
    std::memset(MyExt, 0, sizeof MyExt);
    FreeEntryList();
    FileCount = 0;
    TotalBytes = 0;
    TotalAlloc = 0;
}

namespace {
// The globals hold their start values before main runs, as they would in
// zero-initialised static storage with the option defaults applied.
struct StartValues {
    StartValues() { ResetListerGlobals(); }
} startValues;
}  // namespace
