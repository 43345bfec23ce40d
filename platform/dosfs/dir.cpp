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
#include <vector>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/chunks.h"
#include "platform/dosfs/disk.h"
#include "platform/dosfs/examine.h"
#include "platform/dosfs/name_sort.h"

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
    // Below this a sort takes under a millisecond, less than starting the
    // threads; the sort's pool is no larger than the examining one, whose
    // threads then start on the stacks the sort's left.
    constexpr std::size_t LeastForThreads = 16384;
    SortKeys(keys, keys + count, dir, ComputingThreadsFor(count, LeastForThreads));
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
