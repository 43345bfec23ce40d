// findfirst/findnext: a directory is read and examined once, when the search
// starts; the matching records wait in a small table of searches from which
// findnext hands them out.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/internal.h"

namespace dos {

namespace {

struct FoundEntry {
    char name[DosNameSize];
    unsigned char attrib;
    std::uint16_t time;
    std::uint16_t date;
    std::int64_t size;
};

struct Search {
    int handle = 0;  // 0: the slot is free
    const ffblk* owner = nullptr;
    std::vector<FoundEntry> entries;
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

constexpr unsigned char SelectableBits = FA_HIDDEN | FA_SYSTEM | FA_DIREC;
constexpr std::uint16_t FirstDosDate = (1 << 5) | 1;  // 1980-01-01

struct NameTest {
    std::string typed;
    std::string typedCp437;  // as given out, when typed on a UTF-8 terminal
    bool wild;               // matched through the template
    bool matchesAll;         // a template of "?" only, as "*.*" gives
    Template pattern;
};

// A name typed in UTF-8 is matched as the code page 437 bytes it stands
// for; one that is not valid UTF-8 may already be those bytes.
NameTest MakeNameTest(const std::string& typed) {
    bool lossy = false;
    NameTest test{typed, HostNameToCp437(typed, &lossy), HasWildcard(typed), false, {}};
    test.pattern = TemplateOf(lossy ? test.typed : test.typedCp437);
    test.matchesAll = test.wild && std::all_of(test.pattern.begin(), test.pattern.end(),
                                               [](char c) { return c == '?'; });
    return test;
}

// Without wildcards the typed name is looked for as a DOS name, or as the
// host name a Linux user may type.
bool NameMatches(const NameTest& test, const char* dosName, const char* hostName) {
    if (test.matchesAll) return true;
    if (test.wild) return TemplateMatches(test.pattern, TemplateOf(dosName));
    return SameDosName(dosName, test.typed) || SameDosName(dosName, test.typedCp437) ||
           SameIgnoringCase(hostName, test.typed);
}

// A name that finds no entry as typed is cut to 8.3 as DOS cuts it, like a
// pattern: "abcdefghij" finds ABCDEFGH.
void CutWhenNothingMatches(const HostDirectory& dir, NameTest* test) {
    if (test->wild) return;
    for (const HostEntry& entry : dir.entries)
        if (NameMatches(*test, entry.dosName, HostNameOf(dir, entry))) return;
    test->wild = true;
}

// ---- Examining entries ----

bool IsHiddenName(const char* hostName) {
    return hostName[0] == '.' && std::strcmp(hostName, ".") != 0 &&
           std::strcmp(hostName, "..") != 0;
}

unsigned char AttributesOf(mode_t mode, const char* hostName) {
    unsigned char attrib = S_ISDIR(mode) ? FA_DIREC : S_ISREG(mode) ? FA_ARCH : FA_SYSTEM;
    if (!(mode & S_IWUSR)) attrib |= FA_RDONLY;
    if (IsHiddenName(hostName)) attrib |= FA_HIDDEN;
    return attrib;
}

// DOS names come in fields of DosNameSize, copied whole.
using DosNameField = char[DosNameSize];

FoundEntry RecordWithName(const DosNameField& dosName) {
    FoundEntry found{};
    std::memcpy(found.name, dosName, sizeof found.name);
    return found;
}

// Files made together share their time, so a search works out the local
// time of a second once. Forgotten when a search starts: the time zone may
// have changed in between.
struct PackedTime {
    bool known;
    std::time_t t;
    std::uint16_t date;
    std::uint16_t time;
};
PackedTime LastPacked;

void PackSearchTime(std::time_t t, std::uint16_t* date, std::uint16_t* time) {
    if (!LastPacked.known || LastPacked.t != t) {
        LastPacked = {true, t, 0, 0};
        PackDosTime(t, &LastPacked.date, &LastPacked.time);
    }
    *date = LastPacked.date;
    *time = LastPacked.time;
}

FoundEntry RecordOf(const struct stat& info, const char* hostName, const DosNameField& dosName) {
    FoundEntry found = RecordWithName(dosName);
    found.attrib = AttributesOf(info.st_mode, hostName);
    PackSearchTime(info.st_mtime, &found.date, &found.time);
    // DOS gives a directory no size; Linux reports its block size.
    found.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
    return found;
}

// An entry that cannot be examined is still listed with what readdir told.
FoundEntry RecordOfUnknown(unsigned char dirType, const char* hostName,
                           const DosNameField& dosName) {
    mode_t mode = dirType == DT_DIR                                                 ? S_IFDIR
                  : dirType == DT_REG || dirType == DT_LNK || dirType == DT_UNKNOWN ? S_IFREG
                                                                                    : S_IFIFO;
    FoundEntry found = RecordWithName(dosName);
    found.attrib = AttributesOf(mode | S_IWUSR, hostName);
    found.date = FirstDosDate;
    return found;
}

// A link shows as what it points to; a dangling one as an empty file with
// the link's own time.
FoundEntry Examine(int dirFd, unsigned char dirType, const char* hostName,
                   const DosNameField& dosName) {
    struct stat info;
    if (fstatat(dirFd, hostName, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return RecordOfUnknown(dirType, hostName, dosName);
    if (S_ISLNK(info.st_mode)) {
        struct stat target;
        if (fstatat(dirFd, hostName, &target, 0) == 0) {
            info = target;
        } else {
            info.st_mode = S_IFREG | (info.st_mode & 07777);
            info.st_size = 0;
        }
    }
    return RecordOf(info, hostName, dosName);
}

bool Selected(unsigned char attrib, int mask) {
    return (attrib & SelectableBits & ~mask) == 0;
}

void CollectOne(int dirFd, const NameTest& test, int mask, unsigned char dirType,
                const char* hostName, const DosNameField& dosName, std::vector<FoundEntry>* found) {
    if (!NameMatches(test, dosName, hostName)) return;
    FoundEntry record = Examine(dirFd, dirType, hostName, dosName);
    if (Selected(record.attrib, mask)) found->push_back(record);
}

// 0 and the matching entries of a directory, or the errno that stopped it.
// The host names are let go as soon as the records are made.
int CollectMatches(const std::string& hostDir, const std::string& typedName, int mask,
                   std::vector<FoundEntry>* found) {
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return errno;
    LastPacked.known = false;
    HostDirectory entries;
    int error = ReadOpenDirectory(dir, &entries);
    if (error == 0) {
        NameTest test = MakeNameTest(typedName);
        CutWhenNothingMatches(entries, &test);
        if (test.matchesAll) found->reserve(entries.entries.size() + 2);
        // "." and ".." lead every directory but the root, as on DOS.
        if (hostDir != "/") {
            static constexpr DosNameField Dot = ".", DotDot = "..";
            CollectOne(dirfd(dir), test, mask, DT_DIR, Dot, Dot, found);
            CollectOne(dirfd(dir), test, mask, DT_DIR, DotDot, DotDot, found);
        }
        for (const HostEntry& entry : entries.entries)
            CollectOne(dirfd(dir), test, mask, entry.dirType, HostNameOf(entries, entry),
                       entry.dosName, found);
    }
    closedir(dir);
    return error;
}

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

int VolumeLabelSearch(const std::string& hostDir, std::vector<FoundEntry>* found) {
    struct stat info;
    if (stat(hostDir.c_str(), &info) != 0) return errno;
    std::string label = VolumeLabelOf(info.st_dev);
    if (label.empty()) return 0;
    DosNameField name{};
    std::memcpy(name, label.data(), std::min(label.size(), sizeof name - 1));
    FoundEntry record = RecordWithName(name);
    record.attrib = FA_LABEL;
    record.date = FirstDosDate;
    found->push_back(record);
    return 0;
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

void Deliver(const FoundEntry& entry, ffblk* rec) {
    rec->ff_attrib = entry.attrib;
    rec->ff_ftime = entry.time;
    rec->ff_fdate = entry.date;
    rec->ff_fsize = entry.size;
    std::size_t length = std::min(std::strlen(entry.name), sizeof rec->ff_name - 1);
    std::memcpy(rec->ff_name, entry.name, length);
    rec->ff_name[length] = '\0';
}

void KeepRest(std::vector<FoundEntry> entries, ffblk* rec) {
    Search* search = FreeSlot();
    LastHandle = LastHandle == INT_MAX ? 1 : LastHandle + 1;
    search->handle = LastHandle;
    search->owner = rec;
    search->entries = std::move(entries);
    search->next = 1;
    search->lastUse = ++UseClock;
    rec->ff_search = LastHandle;
}

int FindMatches(const char* pattern, int mask, std::vector<FoundEntry>* found) {
    std::string dirPart, namePart;
    SplitPattern(pattern ? pattern : "", &dirPart, &namePart);
    ResolvedPath dir = ResolveDosPath(dirPart.c_str());
    if (dir.error != 0) return dir.error;
    if (mask == FA_LABEL) return VolumeLabelSearch(dir.hostPath, found);
    if (namePart.empty()) return 0;
    return CollectMatches(dir.hostPath, namePart, mask, found);
}

}  // namespace

int findfirst(const char* pattern, ffblk* rec, int mask) {
    if (Search* old = SearchOf(rec)) Release(old);
    rec->ff_search = 0;
    std::vector<FoundEntry> found;
    LastError = FindMatches(pattern, mask, &found);
    if (found.empty()) return -1;
    LastError = 0;
    Deliver(found.front(), rec);
    if (found.size() > 1) KeepRest(std::move(found), rec);
    return 0;
}

int findnext(ffblk* rec) {
    Search* search = SearchOf(rec);
    if (!search) return -1;
    Deliver(search->entries[search->next++], rec);
    search->lastUse = ++UseClock;
    if (search->next == search->entries.size()) {
        Release(search);
        rec->ff_search = 0;
    }
    return 0;
}

int LastFindError() {
    return LastError;
}

}  // namespace dos
