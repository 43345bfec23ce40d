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

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace dos {

namespace {

struct FoundEntry {
    std::string name;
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

// ---- Wildcards ----

// One part of the 11-character template: "*" fills the rest with "?",
// what does not fit is dropped, blanks pad.
std::string TemplatePart(std::string_view part, std::size_t width) {
    std::string filled;
    for (char c : part) {
        if (filled.size() == width) break;
        if (c == '*') {
            filled.resize(width, '?');
            break;
        }
        filled += UpperAscii(c);
    }
    filled.resize(width, ' ');
    return filled;
}

// Names are split as the lister splits them: one that begins with "." is
// all name, like "." and "..".
std::string TemplateOf(std::string_view name) {
    std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos)
        return TemplatePart(name, 8) + TemplatePart("", 3);
    return TemplatePart(name.substr(0, dot), 8) + TemplatePart(name.substr(dot + 1), 3);
}

bool TemplateMatches(const std::string& pattern, const std::string& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

struct NameTest {
    std::string typed;
    bool wild;
    std::string pattern;  // template, when wild
    std::string typedCp437;
};

NameTest MakeNameTest(const std::string& typed) {
    return {typed, HasWildcard(typed), TemplateOf(typed), HostNameToCp437(typed, nullptr)};
}

// Without wildcards the typed name is looked for as a DOS name, or as the
// host name a Linux user may type.
bool NameMatches(const NameTest& test, const std::string& dosName, const std::string& hostName) {
    if (test.wild) return TemplateMatches(test.pattern, TemplateOf(dosName));
    return SameIgnoringCase(dosName, test.typed) || SameIgnoringCase(dosName, test.typedCp437) ||
           SameIgnoringCase(hostName, test.typed);
}

// ---- Examining entries ----

bool IsHiddenName(const std::string& hostName) {
    return hostName[0] == '.' && hostName != "." && hostName != "..";
}

unsigned char AttributesOf(mode_t mode, const std::string& hostName) {
    unsigned char attrib = S_ISDIR(mode) ? FA_DIREC : S_ISREG(mode) ? FA_ARCH : FA_SYSTEM;
    if (!(mode & S_IWUSR)) attrib |= FA_RDONLY;
    if (IsHiddenName(hostName)) attrib |= FA_HIDDEN;
    return attrib;
}

FoundEntry RecordOf(const struct stat& info, const std::string& hostName,
                    const std::string& dosName) {
    FoundEntry found{dosName, AttributesOf(info.st_mode, hostName), 0, 0, 0};
    PackDosTime(info.st_mtime, &found.date, &found.time);
    // DOS gives a directory no size; Linux reports its block size.
    found.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
    return found;
}

// An entry that cannot be examined is still listed with what readdir told.
FoundEntry RecordOfUnknown(const HostEntry& entry) {
    mode_t mode =
        entry.dirType == DT_DIR ? S_IFDIR
        : entry.dirType == DT_REG || entry.dirType == DT_LNK || entry.dirType == DT_UNKNOWN
            ? S_IFREG
            : S_IFIFO;
    FoundEntry found{entry.dosName, AttributesOf(mode | S_IWUSR, entry.hostName), 0, FirstDosDate,
                     0};
    return found;
}

// A link shows as what it points to; a dangling one as an empty file with
// the link's own time.
FoundEntry Examine(int dirFd, const HostEntry& entry) {
    struct stat info;
    if (fstatat(dirFd, entry.hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return RecordOfUnknown(entry);
    if (S_ISLNK(info.st_mode)) {
        struct stat target;
        if (fstatat(dirFd, entry.hostName.c_str(), &target, 0) == 0) {
            info = target;
        } else {
            info.st_mode = S_IFREG | (info.st_mode & 07777);
            info.st_size = 0;
        }
    }
    return RecordOf(info, entry.hostName, entry.dosName);
}

bool Selected(unsigned char attrib, int mask) {
    return (attrib & SelectableBits & ~mask) == 0;
}

// "." and ".." lead every directory but the root, as on DOS.
std::vector<HostEntry> WithDotEntries(const std::string& hostDir, std::vector<HostEntry> entries) {
    if (hostDir == "/") return entries;
    entries.insert(entries.begin(), {{".", ".", DT_DIR}, {"..", "..", DT_DIR}});
    return entries;
}

// 0 and the matching entries of a directory, or the errno that stopped it.
int CollectMatches(const std::string& hostDir, const std::string& typedName, int mask,
                   std::vector<FoundEntry>* found) {
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return errno;
    std::vector<HostEntry> entries;
    int error = ReadOpenDirectory(dir, &entries);
    if (error == 0) {
        NameTest test = MakeNameTest(typedName);
        for (const HostEntry& entry : WithDotEntries(hostDir, std::move(entries))) {
            if (!NameMatches(test, entry.dosName, entry.hostName)) continue;
            FoundEntry record = Examine(dirfd(dir), entry);
            if (Selected(record.attrib, mask)) found->push_back(std::move(record));
        }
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
    if (!label.empty()) found->push_back({label, FA_LABEL, 0, FirstDosDate, 0});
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
    std::size_t length = std::min(entry.name.size(), sizeof rec->ff_name - 1);
    std::memcpy(rec->ff_name, entry.name.data(), length);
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
