// findfirst/findnext: a directory is read and examined once, when the search
// starts; its matching records wait in a small table of searches from which
// findnext hands them out.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/dos_time.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/examine.h"
#include "platform/dosfs/find_collect.h"
#include "platform/dosfs/label.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/path.h"

namespace dos {

namespace {

struct Search {
    int handle = 0;  // 0: the slot is free
    const ffblk* owner = nullptr;
    Results results;
    std::size_t next = 0;
    unsigned long lastUse = 0;
};

// Searches left unfinished are dropped, the oldest first, once the table is
// full, so abandoned ones cannot pile up.
constexpr std::size_t MaxSearches = 16;
std::array<Search, MaxSearches> Searches;
int LastHandle = 0;
unsigned long UseClock = 0;
int LastError = 0;

// ---- The pattern ----

// "C:\DIR\*.TXT" -> "C:\DIR\" and "*.TXT"; "C:*.*" -> "C:" and "*.*".
void SplitPattern(std::string_view pattern, std::string* dirPart, std::string* namePart) {
    std::size_t separator = pattern.find_last_of("\\/");
    std::size_t nameStart = separator != std::string_view::npos        ? separator + 1
                            : pattern.size() >= 2 && pattern[1] == ':' ? 2
                                                                       : 0;
    *dirPart = pattern.substr(0, nameStart);
    *namePart = pattern.substr(nameStart);
    if (dirPart->empty()) *dirPart = ".";
}

int VolumeLabelSearch(const std::string& hostDir, Results* results) {
    struct stat info;
    if (int error = disk::Stat(hostDir.c_str(), &info).error) return error;
    std::string label = VolumeLabelOf(info.st_dev);
    if (label.empty()) return 0;
    FoundEntry record{};
    std::memcpy(record.name.text, label.data(), std::min(label.size(), DosNameSize - 1));
    record.details.attrib = FA_LABEL;
    record.details.date = FirstDosDate;
    results->leading.push_back(record);
    return 0;
}

int FindMatches(const char* pattern, int mask, Results* results) {
    std::string dirPart, namePart;
    SplitPattern(pattern ? pattern : "", &dirPart, &namePart);
    ResolvedPath dir = ResolveDosPath(dirPart.c_str());
    if (dir.error != 0) return dir.error;
    if (mask == FA_LABEL) return VolumeLabelSearch(dir.hostPath, results);
    if (namePart.empty()) return 0;
    return CollectMatches(dir.hostPath, namePart, mask, results);
}

// ---- Handing records out ----

void Deliver(const DosName& name, const Examined& details, ffblk* rec,
             const std::string& longName = {}) {
    rec->ff_attrib = details.attrib;
    rec->ff_ftime = details.time;
    rec->ff_fdate = details.date;
    rec->ff_fsize = details.size;
    std::size_t length = std::min(std::strlen(name.text), sizeof rec->ff_name - 1);
    std::memcpy(rec->ff_name, name.text, length);
    rec->ff_name[length] = '\0';
    length = std::min(longName.size(), sizeof rec->ff_longname - 1);
    std::memcpy(rec->ff_longname, longName.data(), length);
    rec->ff_longname[length] = '\0';
}

// Record i of the results into *rec; the blocks before it are given back.
void DeliverRecord(Results* results, std::size_t i, ffblk* rec) {
    if (i < results->leading.size()) {
        const FoundEntry& record = results->leading[i];
        Deliver(record.name, record.details, rec);
        return;
    }
    std::size_t k = i - results->leading.size();
    results->examined.Passed(k);
    if (results->everyEntry) results->names.Passed(k);
    std::size_t index = results->everyEntry ? k : results->chosen[k];
    static const std::string NoLongName;
    Deliver(results->names[index], results->examined[k], rec,
            index < results->longNames.size() ? results->longNames[index] : NoLongName);
}

// ---- The table of searches ----

Search* SearchOf(const ffblk* rec) {
    for (Search& search : Searches)
        if (search.handle != 0 && search.handle == rec->ff_search && search.owner == rec)
            return &search;
    return nullptr;
}

void Release(Search* search) {
    *search = Search{};
}

Search* FreeSlot() {
    auto free = std::find_if(Searches.begin(), Searches.end(),
                             [](const Search& s) { return s.handle == 0; });
    if (free != Searches.end()) return &*free;
    Search* oldest =
        &*std::min_element(Searches.begin(), Searches.end(),
                           [](const Search& a, const Search& b) { return a.lastUse < b.lastUse; });
    Release(oldest);
    return oldest;
}

void KeepRest(Results results, ffblk* rec) {
    Search* search = FreeSlot();
    LastHandle = LastHandle == INT_MAX ? 1 : LastHandle + 1;
    search->handle = LastHandle;
    search->owner = rec;
    search->results = std::move(results);
    search->next = 1;
    search->lastUse = ++UseClock;
    rec->ff_search = LastHandle;
}

}  // namespace

int findfirst(const char* pattern, ffblk* rec, int mask) {
    if (Search* old = SearchOf(rec)) Release(old);
    rec->ff_search = 0;
    Results results;
    // Memory that runs out anywhere in the search, on the pool's threads
    // included, is a failed search like any other, never an exception
    // that reaches the caller.
    try {
        LastError = FindMatches(pattern, mask, &results);
    } catch (const std::bad_alloc&) {
        results = Results{};
        LastError = ENOMEM;
        return -1;
    }
    if (results.Count() == 0) return -1;
    LastError = 0;
    DeliverRecord(&results, 0, rec);
    if (results.Count() > 1) KeepRest(std::move(results), rec);
    return 0;
}

int findnext(ffblk* rec) {
    Search* search = SearchOf(rec);
    if (!search) return -1;
    DeliverRecord(&search->results, search->next++, rec);
    search->lastUse = ++UseClock;
    if (search->next == search->results.Count()) {
        Release(search);
        rec->ff_search = 0;
    }
    return 0;
}

int LastFindError() {
    return LastError;
}

std::string SearchedHostDir(const char* pattern) {
    std::string dirPart, namePart;
    SplitPattern(pattern ? pattern : "", &dirPart, &namePart);
    ResolvedPath dir = ResolveDosPath(dirPart.c_str());
    if (dir.error == 0) return ShownHostPath(dir.hostPath);
    // Only a lost current directory leaves no host path at all.
    return dir.failedPath.empty() ? Cp437ToUtf8(dirPart) : ShownHostPath(dir.failedPath);
}

}  // namespace dos
