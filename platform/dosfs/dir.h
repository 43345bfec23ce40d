// Reading a host directory: its entries' host names in chunks, sorted by
// their bytes (dir.cpp); their DOS names are given in aliases.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/chunks.h"
#include "platform/dosfs/dos_name.h"

namespace dos {

// The life of a directory's entries, each phase with fields of its own:
//  1. Reading: the host gives each entry its host name, kept in
//     HostDirectory::names, and its d_type (HostEntry).
//  2. Sorting: the order of the host names' bytes is worked out on a side
//     table of keys (the first bytes of each name) that lives only while it
//     runs, so it seldom reaches into the names.
//  3. Naming: each entry's DOS name is its own name when that is a real 8.3
//     name, else the pieces of its alias, which wait in the DOS name's own
//     place until their numbers are given out in the sorted order.
//  4. Searching (find.cpp): the entries whose DOS names match are examined,
//     and the search keeps only the DOS names and what was examined. When
//     every entry is listed, the entries are named and examined in one pass
//     in the order they were read, and each chunk of host names is given
//     back as soon as its entries are done with: the host names and the
//     records never all take room at once.

// Packed: a directory holds one per entry, and padding would be a third.
struct __attribute__((packed)) HostEntry {
    std::uint32_t nameOffset;  // of its host name in HostDirectory::names
    unsigned char dirType;     // the host's d_type, DT_UNKNOWN when not known
};

// The entries of one host directory.
struct HostDirectory {
    NameChunks names;
    std::vector<HostEntry> entries;
    DosNames dosNames;  // dosNames[i] is entries[i]'s; empty until named
};

inline const char* HostNameOf(const HostDirectory& dir, const HostEntry& entry) {
    return dir.names.chunks[entry.nameOffset >> NameChunks::PlaceBits].get() +
           (entry.nameOffset & NameChunks::PlaceMask);
}

// Appends a host name, its DOS name not yet given. EOVERFLOW when the
// buffer's offsets or the alias numbers would no longer fit, else 0.
int AddHostName(HostDirectory* dir, std::string_view hostName, unsigned char dirType);

// The order of the entries' host names' bytes: element s is the index of
// the entry that comes s-th. Zero bytes, so never a key, end every name.
struct ReadOrder {
    std::unique_ptr<std::uint32_t[], void (*)(void*)> at{nullptr, nullptr};
    std::size_t count = 0;
};
ReadOrder SortedOrder(const HostDirectory& dir);

// Puts the entries in the order of their host names' bytes.
void SortByHostName(HostDirectory* dir);

// Reads a directory in one pass: its entries without "." and "..", sorted by
// the host names' bytes, each with its DOS name. 0, or the errno of the
// failure.
int ReadHostDirectory(const std::string& hostDir, HostDirectory* out);
// The same without the DOS names, for a lookup that may not need them.
int ReadHostNames(const std::string& hostDir, HostDirectory* out);
// The same for a directory already open; it stays open, so that its entries
// can then be examined through its descriptor.
int ReadOpenDirectory(int dirFd, HostDirectory* out);
// Only its names, in the order the host gave them; 0 or the errno.
int ReadUnsortedNames(int dirFd, HostDirectory* out);

// The same, each entry added by `add` (which calls AddHostName) as it is
// read, so that the caller can work on the entries before the read ends.
// A failed read leaves what was read for the caller to let go of.
using NameAdder = int (*)(HostDirectory* dir, std::string_view hostName, unsigned char dirType,
                          void* context);
int ReadUnsortedNames(int dirFd, HostDirectory* out, NameAdder add, void* context);

// Entries already added may be read by other threads while more are added,
// as long as nothing they read moves: with the table of chunks reserved
// whole, only a growing first chunk or the entries' own table moves, and
// AddingMoves tells beforehand whether adding a name of `nameSize` bytes
// (without its zero) will.
void KeepChunkTableInPlace(HostDirectory* dir);
bool AddingMoves(const HostDirectory& dir, std::size_t nameSize);

}  // namespace dos
