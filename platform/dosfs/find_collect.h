// Collecting the records of one search (find_collect.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/examine.h"

namespace dos {

// A whole record: "." and "..", and the volume label.
struct FoundEntry {
    DosName name;
    Examined details;
};

// The records of one search, in order: `leading` first, then the matching
// entries of the directory, the k-th named names[chosen[k]] (names[k] when
// every entry matched) and described by examined[k]. The host names are
// gone by then; the blocks of records (and of names, when every entry
// matched) are given back as findnext passes them.
struct Results {
    std::vector<FoundEntry> leading;
    DosNames names;
    std::vector<std::uint32_t> chosen;
    bool everyEntry = false;
    ExaminedBlocks examined;
    // The host names of aliased entries by their index in `names`, only
    // when long names are asked for.
    std::vector<std::string> longNames;

    std::size_t Count() const { return leading.size() + examined.count; }
};

// 0 and the matching records of a directory, or the errno that stopped it.
// The host names are let go as soon as the entries are examined.
int CollectMatches(const std::string& hostDir, const std::string& typedName, int mask,
                   Results* results);

}  // namespace dos
