// Reading a host directory: one readdir pass, names sorted by their bytes,
// DOS names given to the whole directory at once.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/dosfs/internal.h"

namespace dos {

namespace {

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The directory's own size is a fair guess at what its names need on most
// file systems; the guess only saves regrowing, since the room reserved is
// not touched until names fill it.
void ReserveFor(DIR* dir, HostDirectory* out) {
    constexpr off_t MaxGuess = off_t{64} << 20;
    struct stat info;
    if (fstat(dirfd(dir), &info) != 0 || info.st_size <= 0) return;
    auto guess = static_cast<std::size_t>(std::min(info.st_size, MaxGuess));
    out->names.reserve(guess);
    out->entries.reserve(guess / 16);
}

int ReadNames(DIR* dir, HostDirectory* out) {
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!IsDotOrDotDot(entry->d_name)) {
            if (int error = AddHostName(out, entry->d_name, entry->d_type)) return error;
        }
        errno = 0;
    }
    return errno;
}

// The sort compares the first bytes of two names where they lie in the
// entries, which it walks in order anyway, and reaches into the names
// buffer only past them. The DOS name fields, still unused, hold them.
constexpr std::size_t PrefixSize = DosNameSize;

void StashPrefixes(HostDirectory* dir) {
    for (HostEntry& entry : dir->entries)
        std::strncpy(entry.dosName, HostNameOf(*dir, entry), PrefixSize);
}

std::uint64_t BigEndianWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap64(word);
}

// Zero-padded prefixes order as the names do: a name that ends sorts before
// one that goes on, and names hold no zero byte.
int ComparePrefixes(const HostEntry& a, const HostEntry& b) {
    for (std::size_t at = 0; at < PrefixSize; at += 8) {
        std::uint64_t x = BigEndianWord(a.dosName + at), y = BigEndianWord(b.dosName + at);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void SortByHostName(HostDirectory* dir) {
    StashPrefixes(dir);
    const char* names = dir->names.data();
    std::sort(dir->entries.begin(), dir->entries.end(),
              [names](const HostEntry& a, const HostEntry& b) {
                  if (int order = ComparePrefixes(a, b)) return order < 0;
                  // Equal prefixes: both names are longer than them, or
                  // both end within them and are the same name.
                  if (a.dosName[PrefixSize - 1] == '\0') return false;
                  return std::strcmp(names + a.nameOffset + PrefixSize,
                                     names + b.nameOffset + PrefixSize) < 0;
              });
}

}  // namespace

int AddHostName(HostDirectory* dir, std::string_view hostName, unsigned char dirType) {
    // Offsets are 32 bits, and alias numbers must stay within 10 digits.
    constexpr std::size_t Limit = std::numeric_limits<std::uint32_t>::max() / 4;
    if (dir->names.size() + hostName.size() + 1 > Limit || dir->entries.size() >= Limit)
        return EOVERFLOW;
    HostEntry entry{static_cast<std::uint32_t>(dir->names.size()), {}, dirType};
    dir->names.insert(dir->names.end(), hostName.begin(), hostName.end());
    dir->names.push_back('\0');
    dir->entries.push_back(entry);
    return 0;
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

int ReadHostDirectory(const std::string& hostDir, HostDirectory* out) {
    out->names.clear();
    out->entries.clear();
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return errno;
    int error = ReadOpenDirectory(dir, out);
    closedir(dir);
    return error;
}

int FindHostNameIgnoringCase(const std::string& hostDir, std::string_view name,
                             std::string* found) {
    found->clear();
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return errno;
    bool any = false;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!IsDotOrDotDot(entry->d_name) && SameIgnoringCase(entry->d_name, name) &&
            (!any || std::strcmp(entry->d_name, found->c_str()) < 0)) {
            *found = entry->d_name;
            any = true;
        }
        errno = 0;
    }
    int error = errno;
    closedir(dir);
    if (error != 0) found->clear();
    return error != 0 ? error : any ? 0 : ENOENT;
}

int ReadOpenDirectory(DIR* dir, HostDirectory* out) {
    out->names.clear();
    out->entries.clear();
    ReserveFor(dir, out);
    int error = ReadNames(dir, out);
    if (error != 0) {
        *out = HostDirectory{};
        return error;
    }
    SortByHostName(out);
    AssignDosNames(out);
    return 0;
}

}  // namespace dos
