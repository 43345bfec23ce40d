// Reading a host directory: one pass over its entries, names sorted by their bytes,
// DOS names given to the whole directory at once.
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/internal.h"

namespace dos {

namespace {

// The directory's own size is a fair guess at what its names need on most
// file systems; the guess only saves regrowing, since the room reserved is
// not touched until names fill it.
void ReserveFor(int dirFd, HostDirectory* out) {
    constexpr off_t MaxGuess = off_t{64} << 20;
    struct stat info;
    if (disk::StatOpen(dirFd, &info) != 0 || info.st_size <= 0) return;
    auto guess = static_cast<std::size_t>(std::min(info.st_size, MaxGuess));
    out->names.reserve(guess);
    out->entries.reserve(guess / 16);
}

int ReadNames(int dirFd, HostDirectory* out) {
    return disk::ForEachEntry(dirFd, [out](const disk::Entry& entry) {
        return AddHostName(out, entry.name, entry.type);
    });
}

// Every name of the open directory, sorted; the directory left empty when
// the reading failed.
int ReadSortedNames(int dirFd, HostDirectory* out) {
    *out = HostDirectory{};
    ReserveFor(dirFd, out);
    if (int error = ReadNames(dirFd, out)) {
        *out = HostDirectory{};
        return error;
    }
    SortByHostName(out);
    return 0;
}

// The sort key of an entry: the first bytes of its name, read as one
// number, decide most comparisons without reaching into the names buffer.
struct SortKey {
    std::uint64_t prefix;  // the name's first 8 bytes, big-endian, zero-padded
    HostEntry entry;
};

constexpr std::size_t PrefixSize = sizeof(std::uint64_t);

std::uint64_t PrefixOf(const char* name) {
    unsigned char bytes[PrefixSize] = {};
    for (std::size_t i = 0; i < PrefixSize && name[i] != '\0'; ++i)
        bytes[i] = static_cast<unsigned char>(name[i]);
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap64(word);
}

// Zero-padded prefixes order as the names do: a name that ends sorts before
// one that goes on, and names hold no zero byte. Equal prefixes whose last
// byte is zero belong to the same name; others go on in the names.
bool SortsBefore(const SortKey& a, const SortKey& b, const char* names) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if ((a.prefix & 0xFF) == 0) return false;
    return std::strcmp(names + a.entry.nameOffset + PrefixSize,
                       names + b.entry.nameOffset + PrefixSize) < 0;
}

}  // namespace

void SortByHostName(HostDirectory* dir) {
    std::vector<SortKey> keys;
    keys.reserve(dir->entries.size());
    for (const HostEntry& entry : dir->entries)
        keys.push_back({PrefixOf(HostNameOf(*dir, entry)), entry});
    const char* names = dir->names.data();
    std::sort(keys.begin(), keys.end(),
              [names](const SortKey& a, const SortKey& b) { return SortsBefore(a, b, names); });
    for (std::size_t i = 0; i < keys.size(); ++i) dir->entries[i] = keys[i].entry;
}

int AddHostName(HostDirectory* dir, std::string_view hostName, unsigned char dirType) {
    // Offsets are 32 bits, and alias numbers must stay within 9 digits.
    constexpr std::size_t NameLimit = std::numeric_limits<std::uint32_t>::max() / 4;
    constexpr std::size_t EntryLimit = 999'999'999;
    if (dir->names.size() + hostName.size() + 1 > NameLimit || dir->entries.size() >= EntryLimit)
        return EOVERFLOW;
    HostEntry entry{static_cast<std::uint32_t>(dir->names.size()), dirType};
    dir->names.insert(dir->names.end(), hostName.begin(), hostName.end());
    dir->names.push_back('\0');
    dir->entries.push_back(entry);
    return 0;
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

int ReadHostNames(const std::string& hostDir, HostDirectory* out) {
    *out = HostDirectory{};
    disk::Descriptor dir;
    if (int error = disk::OpenDirectory(hostDir.c_str(), &dir)) return error;
    return ReadSortedNames(dir.Get(), out);
}

int ReadHostDirectory(const std::string& hostDir, HostDirectory* out) {
    int error = ReadHostNames(hostDir, out);
    if (error == 0) AssignDosNames(out);
    return error;
}

int ReadOpenDirectory(int dirFd, HostDirectory* out) {
    if (int error = ReadSortedNames(dirFd, out)) return error;
    AssignDosNames(out);
    // The sort's keys and the naming's tables are gone; their pages go back
    // to the host rather than wait in the heap while entries are examined.
    malloc_trim(0);
    return 0;
}

}  // namespace dos
