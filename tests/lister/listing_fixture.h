// A small directory's worth of found records, listed through the real code.
#pragma once

#include "lister/listing.h"
#include "tests/lister/lister_fixture.h"

namespace testing_lister {

inline std::vector<dos::ffblk> SmallDirectory() {
    using dos::FA_ARCH;
    using dos::FA_DIREC;
    using dos::FA_RDONLY;
    return {
        Found(".", 0, FA_DIREC, DosDate(1994, 7, 4), DosTime(13, 5)),
        Found("..", 0, FA_DIREC, DosDate(1994, 7, 4), DosTime(13, 5)),
        Found("SUB", 0, FA_DIREC, DosDate(1999, 12, 31), DosTime(23, 59)),
        Found("README", 10, FA_ARCH, DosDate(2003, 1, 2), DosTime(9, 0)),
        Found("PROG.EXE", 12345678, FA_ARCH, DosDate(1999, 12, 31), DosTime(23, 58)),
        Found("LETTER.TXT", 1234, FA_ARCH | FA_RDONLY, DosDate(1994, 7, 4), DosTime(13, 5)),
        Found("A.C", 0, FA_ARCH, DosDate(2000, 2, 29), DosTime(0, 0)),
    };
}

// Lists the small directory as the program would after reading it.
inline void ListSmallDirectory(int columns, int upDown, int sortType, int textMode) {
    Columns = static_cast<std::int16_t>(columns);
    UpDown = static_cast<std::int16_t>(upDown);
    SortType = static_cast<std::int16_t>(sortType);
    TextMode = static_cast<std::int16_t>(textMode);
    PauseMode = 0;
    ClusterSize = 4096;
    FreeBytes = 1234567890;
    Drive = 2;
    std::strcpy(Path, "Q:\\DOCS\\*.*");  // no such drive: no volume label
    AddAll(SmallDirectory());
    ShowListing();
}

}  // namespace testing_lister
