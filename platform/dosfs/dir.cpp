// Reading a host directory: one pass over its entries, names sorted by their bytes,
// DOS names given to the whole directory at once.
#include "platform/dosfs/dir.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/chunks.h"
#include "platform/dosfs/disk.h"
#include "platform/dosfs/examine.h"

namespace dos {

namespace {

// The directory's own size is a fair guess at how many entries it holds on
// most file systems; the guess only saves regrowing, since the room
// reserved is not touched until entries fill it.
void ReserveFor(int dirFd, HostDirectory* out) {
    constexpr off_t MaxGuess = off_t{64} << 20;
    struct stat info;
    if (!disk::StatOpen(dirFd, &info).Ok() || info.st_size <= 0) return;
    auto guess = static_cast<std::size_t>(std::min(info.st_size, MaxGuess));
    out->entries.reserve(guess / 16);
}

int ReadNames(int dirFd, HostDirectory* out, NameAdder add, void* context) {
    return disk::ForEachEntry(dirFd,
                              [out, add, context](const disk::Entry& entry) {
                                  return add(out, entry.name, entry.type, context);
                              })
        .error;
}

int AddOnly(HostDirectory* dir, std::string_view hostName, unsigned char dirType, void*) {
    return AddHostName(dir, hostName, dirType);
}

constexpr std::size_t MostChunks = std::size_t{1} << (32 - NameChunks::PlaceBits);

// The sort key of an entry: the first bytes of its name, read as one
// number, decide most comparisons without reaching into the names. Packed:
// the keys of a large directory sit beside all its names.
struct __attribute__((packed)) SortKey {
    std::uint64_t prefix;  // the name's first 8 bytes, big-endian, zero-padded
    std::uint32_t index;   // of the entry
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

// Sorts keys whose names agree on their first `depth` bytes, each key
// holding the 8 bytes of its name from there. Zero-padded prefixes order as
// the names do: a name that ends sorts before one that goes on, and names
// hold no zero byte. Keys of one prefix whose last byte is not zero go on
// in their names, so they are sorted again by their next 8 bytes: names
// that share a long beginning ("IMG_2024...") cost a few sorts of numbers
// rather than a string comparison each time they meet.
void SortFrom(SortKey* first, SortKey* last, std::size_t depth, const HostDirectory& dir) {
    std::sort(first, last, [](const SortKey& a, const SortKey& b) { return a.prefix < b.prefix; });
    for (SortKey* run = first; run != last;) {
        SortKey* end = run + 1;
        while (end != last && end->prefix == run->prefix) ++end;
        if (end - run > 1 && (run->prefix & 0xFF) != 0) {
            for (SortKey* key = run; key != end; ++key)
                key->prefix =
                    PrefixOf(HostNameOf(dir, dir.entries[key->index]) + depth + PrefixSize);
            SortFrom(run, end, depth + PrefixSize, dir);
        }
        run = end;
    }
}

// Keys whose names agree on their first `depth` bytes; `deeper` when they
// agree on the 8 after too, so that the next 8 must be read first.
struct SortPart {
    SortKey* first;
    SortKey* last;
    std::size_t depth;
    bool deeper;
};

void SortOnThreads(SortPart part, const HostDirectory& dir, unsigned threads);

// Each part on a share of the threads that fits its size, the largest on
// the caller's own; a thread that cannot start leaves its part to the
// caller. The parts are apart, so no two threads touch one key. Every
// share is less than the whole, so a pivot that splits badly costs at
// most one more pass over the keys per thread.
void SortParts(const SortPart* parts, std::size_t count, const HostDirectory& dir,
               unsigned threads) {
    std::size_t total = 0, largest = 0;
    for (std::size_t p = 0; p < count; ++p) {
        total += static_cast<std::size_t>(parts[p].last - parts[p].first);
        if (parts[p].last - parts[p].first > parts[largest].last - parts[largest].first)
            largest = p;
    }
    auto shareOf = [&](const SortPart& part) {
        auto size = static_cast<std::size_t>(part.last - part.first);
        return static_cast<unsigned>(
            std::clamp<std::size_t>(threads * size / total, 1, threads - 1));
    };
    std::thread side[3];
    bool started[3] = {};
    for (std::size_t p = 0; p < count; ++p) {
        if (p == largest || parts[p].last - parts[p].first < 2) continue;
        try {
            side[p] = std::thread(SortOnThreads, parts[p], std::cref(dir), shareOf(parts[p]));
            started[p] = true;
        } catch (const std::system_error&) {
            SortOnThreads(parts[p], dir, 1);
        } catch (const std::bad_alloc&) {
            SortOnThreads(parts[p], dir, 1);
        }
    }
    SortOnThreads(parts[largest], dir, shareOf(parts[largest]));
    for (std::size_t p = 0; p < count; ++p)
        if (started[p]) side[p].join();
}

// As SortFrom, the keys split around a pivot in place first while there
// are threads to share them: those below, those equal, those above, each
// sorted apart. The order is the one SortFrom gives, the names being
// distinct.
void SortOnThreads(SortPart part, const HostDirectory& dir, unsigned threads) {
    constexpr std::ptrdiff_t LeastToSplit = 4096;
    if (part.deeper) {
        part.depth += PrefixSize;
        for (SortKey* key = part.first; key != part.last; ++key)
            key->prefix = PrefixOf(HostNameOf(dir, dir.entries[key->index]) + part.depth);
    }
    if (threads <= 1 || part.last - part.first < LeastToSplit) {
        SortFrom(part.first, part.last, part.depth, dir);
        return;
    }
    std::uint64_t a = part.first->prefix, b = part.first[(part.last - part.first) / 2].prefix,
                  c = part.last[-1].prefix;
    std::uint64_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
    SortKey* below = std::partition(part.first, part.last,
                                    [pivot](const SortKey& key) { return key.prefix < pivot; });
    SortKey* equal = std::partition(below, part.last,
                                    [pivot](const SortKey& key) { return key.prefix == pivot; });
    // Equal keys whose last byte is not zero go on in their names.
    const SortPart parts[] = {{part.first, below, part.depth, false},
                              {below, equal, part.depth, (pivot & 0xFF) != 0 && equal - below > 1},
                              {equal, part.last, part.depth, false}};
    SortParts(parts, 3, dir, threads);
}

// The first chunk starts small and grows while it is the only one, so a
// small directory costs little; a name always starts within the first
// ChunkSize bytes of its chunk, so that its place fits the offset.
bool GrowFirstChunk(NameChunks* names, std::size_t bytes) {
    if (names->chunks.size() != 1 || names->lastUsed + bytes > NameChunks::ChunkSize) return false;
    std::size_t bigger =
        std::max(std::min(names->lastSize * 4, NameChunks::ChunkSize), names->lastUsed + bytes);
    auto grown = MapChunk(bigger, false);
    std::memcpy(grown.get(), names->chunks[0].get(), names->lastUsed);
    names->chunks[0] = std::move(grown);
    names->lastSize = bigger;
    return true;
}

// A chunk of its own holds a name longer than any chunk.
bool StartChunk(NameChunks* names, std::size_t bytes) {
    constexpr std::size_t FirstChunk = 4096;
    if (names->chunks.size() == MostChunks) return false;
    std::size_t size = names->chunks.empty() ? FirstChunk : NameChunks::ChunkSize;
    size = std::max(size, bytes);
    // A full-size chunk is filled unless the directory ends first.
    names->chunks.push_back(MapChunk(size, size >= NameChunks::ChunkSize));
    names->lastSize = size;
    names->lastUsed = 0;
    return true;
}

// Room for `bytes` in the last chunk, or in a new one; null when the
// offsets can reach no further.
char* RoomFor(NameChunks* names, std::size_t bytes, std::uint32_t* offset) {
    bool fits = !names->chunks.empty() && names->lastSize - names->lastUsed >= bytes;
    if (!fits && !GrowFirstChunk(names, bytes) && !StartChunk(names, bytes)) return nullptr;
    *offset = static_cast<std::uint32_t>(((names->chunks.size() - 1) << NameChunks::PlaceBits) |
                                         names->lastUsed);
    char* room = names->chunks.back().get() + names->lastUsed;
    names->lastUsed += bytes;
    return room;
}

}  // namespace

int ReadUnsortedNames(int dirFd, HostDirectory* out) {
    if (int error = ReadUnsortedNames(dirFd, out, AddOnly, nullptr)) {
        *out = HostDirectory{};
        return error;
    }
    return 0;
}

int ReadUnsortedNames(int dirFd, HostDirectory* out, NameAdder add, void* context) {
    *out = HostDirectory{};
    ReserveFor(dirFd, out);
    return ReadNames(dirFd, out, add, context);
}

void KeepChunkTableInPlace(HostDirectory* dir) {
    dir->names.chunks.reserve(MostChunks);
}

bool AddingMoves(const HostDirectory& dir, std::size_t nameSize) {
    const NameChunks& names = dir.names;
    bool fits = !names.chunks.empty() && names.lastSize - names.lastUsed >= nameSize + 1;
    return dir.entries.size() == dir.entries.capacity() ||
           (!fits && (names.chunks.size() <= 1 || names.chunks.size() == names.chunks.capacity()));
}

ReadOrder SortedOrder(const HostDirectory& dir) {
    std::size_t count = dir.entries.size();
    ReadOrder order;
    if (count == 0) return order;
    // The keys are made into the order where they lie, then their room is
    // cut down to it: the keys and the order never take room side by side.
    auto* keys = static_cast<SortKey*>(std::malloc(count * sizeof(SortKey)));
    if (keys == nullptr) throw std::bad_alloc();
    for (std::size_t i = 0; i < count; ++i)
        keys[i] = {PrefixOf(HostNameOf(dir, dir.entries[i])), static_cast<std::uint32_t>(i)};
    SortOnThreads({keys, keys + count, 0, false}, dir, ComputingThreadsFor(count));
    // Element s of the order lies before key s, so writing it leaves the
    // keys still to be read untouched.
    auto* bytes = reinterpret_cast<unsigned char*>(keys);
    for (std::size_t s = 0; s < count; ++s) {
        std::uint32_t index = keys[s].index;
        std::memcpy(bytes + s * sizeof index, &index, sizeof index);
    }
    void* room = keys;
    // A failed shrink leaves the room as it was.
    if (void* cut = std::realloc(room, count * sizeof(std::uint32_t))) room = cut;
    order.at = {static_cast<std::uint32_t*>(room), std::free};
    order.count = count;
    return order;
}

void SortByHostName(HostDirectory* dir) {
    ReadOrder order = SortedOrder(*dir);
    std::vector<HostEntry> sorted;
    sorted.reserve(order.count);
    for (std::size_t s = 0; s < order.count; ++s) sorted.push_back(dir->entries[order.at[s]]);
    dir->entries = std::move(sorted);
}

int AddHostName(HostDirectory* dir, std::string_view hostName, unsigned char dirType) {
    // Alias numbers must stay within 9 digits.
    constexpr std::size_t EntryLimit = 999'999'999;
    if (dir->entries.size() >= EntryLimit) return EOVERFLOW;
    std::uint32_t offset = 0;
    char* room = RoomFor(&dir->names, hostName.size() + 1, &offset);
    if (room == nullptr) return EOVERFLOW;
    std::memcpy(room, hostName.data(), hostName.size());
    room[hostName.size()] = '\0';
    dir->entries.push_back({offset, dirType});
    return 0;
}

int ReadHostNames(const std::string& hostDir, HostDirectory* out) {
    *out = HostDirectory{};
    host::FdHandle dir;
    if (int error = disk::OpenDirectory(hostDir.c_str(), &dir).error) return error;
    if (int error = ReadUnsortedNames(dir.Get(), out)) return error;
    SortByHostName(out);
    return 0;
}

int ReadHostDirectory(const std::string& hostDir, HostDirectory* out) {
    int error = ReadHostNames(hostDir, out);
    if (error == 0) AssignDosNames(out);
    return error;
}

int ReadOpenDirectory(int dirFd, HostDirectory* out) {
    if (int error = ReadUnsortedNames(dirFd, out)) return error;
    SortByHostName(out);
    AssignDosNames(out);
    // The sort's keys and the naming's tables are gone; their pages go back
    // to the host rather than wait in the heap while entries are examined.
    malloc_trim(0);
    return 0;
}

}  // namespace dos
