// Finding the colour block's markers in a file. An object file of its own:
// the lister never searches for its block, so a static link leaves this
// file out of it, and with it the second copy of each marker text, which
// would make the lister's block impossible to find.
#include <cstring>

#include "common/extblock.h"

namespace block {

namespace {

// Length of the longest proper prefix of marker[0..len) that is also its
// suffix: where a partial match resumes after a mismatch, so that a marker
// preceded by its own first letters is still found.
int FallbackLength(const char* marker, int len) {
    for (int k = len - 1; k > 0; --k) {
        if (std::memcmp(marker, marker + len - k, static_cast<std::size_t>(k)) == 0) return k;
    }
    return 0;
}

// How much of the marker is matched once `c` follows a match of `matched`.
int AdvanceMatch(const char* marker, int matched, char c) {
    while (matched > 0 && marker[matched] != c) matched = FallbackLength(marker, matched);
    return marker[matched] == c ? matched + 1 : 0;
}

// Follows one marker over the byte at `at`; notes where it starts once
// complete, and stops following it then.
void Follow(const char* marker, int& matched, long& found, char c, long at) {
    if (found >= 0) return;
    matched = AdvanceMatch(marker, matched, c);
    if (matched == MarkerLength) found = at + 1 - MarkerLength;
}

}  // namespace

void ScanBytes(MarkerScan& scan, const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count && !BothFound(scan.Found); ++i, ++scan.Seen) {
        Follow(KORVALA_EXT_MARKER, scan.ExtMatched, scan.Found.Ext, bytes[i], scan.Seen);
        Follow(KORVALA_CLR_MARKER, scan.ClrMatched, scan.Found.Clr, bytes[i], scan.Seen);
    }
}

void ScanSkipTo(MarkerScan& scan, long offset) {
    if (offset == scan.Seen) return;
    scan.Seen = offset;
    scan.ExtMatched = 0;
    scan.ClrMatched = 0;
}

}  // namespace block
