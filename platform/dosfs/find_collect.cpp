// Collecting a search's records: a directory is read and examined once, and
// the records that match are kept in the order of their host names.
#include "platform/dosfs/find_collect.h"

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/disk.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/examine.h"
#include "platform/dosfs/find_match.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/reorder.h"
#include "platform/dosfs/wildcard.h"

namespace dos {

namespace {

bool LongNames = false;

constexpr unsigned char SelectableBits = FA_HIDDEN | FA_SYSTEM | FA_DIREC;

bool Selected(unsigned char attrib, int mask) {
    return (attrib & SelectableBits & ~mask) == 0;
}

void AddDotEntries(int dirFd, const NameTest& test, int mask, Results* results) {
    static const DosName Dots[] = {{"."}, {".."}};
    PackedTimes times{};
    for (const DosName& dot : Dots) {
        if (!NameMatches(test, dot.text, dot.text)) continue;
        FoundEntry record{dot, ExamineOne(dirFd, DT_DIR, dot.text, &times)};
        if (Selected(record.details.attrib, mask)) results->leading.push_back(record);
    }
}

// Drops the entries whose kind the mask does not ask for, keeping the order.
void KeepSelected(int mask, Results* results) {
    if ((mask & SelectableBits) == SelectableBits) return;
    std::vector<std::uint32_t> kept;
    std::size_t count = results->examined.count;
    for (std::size_t k = 0; k < count; ++k) {
        Examined details = results->examined[k];
        if (!Selected(details.attrib, mask)) continue;
        results->examined[kept.size()] = details;
        kept.push_back(results->everyEntry ? static_cast<std::uint32_t>(k) : results->chosen[k]);
    }
    results->examined.Resize(kept.size());
    results->chosen = std::move(kept);
    results->everyEntry = false;
}

// Every entry: each is examined and given its first DOS name in one pass in
// the order read, while the names are given back chunk by chunk; then the
// records are put in order and the aliases numbered. A large directory's
// entries are examined while the rest of it is read, and named after the
// sort.
int CollectAll(int dirFd, Results* results) {
    HostDirectory entries;
    bool examined = false;
    if (int error = ReadAndExamine(dirFd, &entries, &results->examined, &examined)) return error;
    ReadOrder order = SortedOrder(entries);
    if (examined) {
        NameAll(&entries, &results->names);
    } else {
        ExamineAndNameAll(dirFd, &entries, &results->examined, &results->names);
    }
    entries = HostDirectory{};
    PutInOrder(&order, &results->names, &results->examined);
    order = ReadOrder{};
    NumberAliases(&results->names);
    results->everyEntry = true;
    return 0;
}

// An entry whose host name is its DOS name has no long name to show.
void KeepLongNames(const HostDirectory& entries, Results* results) {
    results->longNames.resize(entries.entries.size());
    for (std::uint32_t index : results->chosen) {
        const char* hostName = HostNameOf(entries, entries.entries[index]);
        if (std::strcmp(hostName, entries.dosNames[index].text) != 0)
            results->longNames[index] = hostName;
    }
}

// The entries whose names match: the whole directory is named first, and
// only the matching entries are examined.
int CollectMatching(int dirFd, NameTest test, Results* results) {
    HostDirectory entries;
    if (int error = ReadOpenDirectory(dirFd, &entries)) return error;
    results->chosen = MatchingEntries(entries, test);
    // A name that finds no entry as typed is cut to 8.3 as DOS cuts it,
    // like a pattern: "abcdefghij" finds ABCDEFGH.
    if (results->chosen.empty() && !test.wild) {
        test.wild = true;
        results->chosen = MatchingEntries(entries, test);
    }
    ExamineEntries(dirFd, entries, &results->chosen, &results->examined);
    if (LongNames) KeepLongNames(entries, results);
    results->names = std::move(entries.dosNames);
    return 0;
}

}  // namespace

int CollectMatches(const std::string& hostDir, const std::string& typedName, int mask,
                   Results* results) {
    host::FdHandle dir;
    if (int error = disk::OpenDirectory(hostDir.c_str(), &dir).error) return error;
    NameTest test = MakeNameTest(typedName);
    // Every entry's host name stays while long names are taken from them,
    // which the pass that gives them back as it goes cannot allow.
    int error = test.matchesAll && !LongNames ? CollectAll(dir.Get(), results)
                                              : CollectMatching(dir.Get(), test, results);
    if (error != 0) return error;
    // "." and ".." lead every directory but the root, as on DOS.
    if (hostDir != "/") AddDotEntries(dir.Get(), test, mask, results);
    KeepSelected(mask, results);
    return 0;
}

void SetFindLongNames(bool wanted) {
    LongNames = wanted;
}

}  // namespace dos
