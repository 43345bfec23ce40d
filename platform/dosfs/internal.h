// The pieces the DOS file-system services are built from, shared between the
// files of this folder and open to the tests: name conversion, host directory
// reading, path resolution, packed times and the volume label.
//
// Host operations here answer one way: 0, or the errno value that stopped
// them (never -1 with errno aside, never a throw); the DOS calls of dosfs.h
// turn that into what DOS answers. They reach the disk through disk.h, and
// every descriptor they open is a disk::Descriptor, closed on every path.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ascii.h"

namespace dos {

// ---- Names (names.cpp, aliases in aliases.cpp) ----

// A host name (UTF-8) as code page 437 bytes: characters CP437 lacks, and
// bytes that are not valid UTF-8, become "_". *lossy tells whether any did.
std::string HostNameToCp437(std::string_view hostName, bool* lossy);
// The same into *out, whose storage is reused from name to name.
void HostNameToCp437(std::string_view hostName, std::string* out, bool* lossy);

// Code page 437 text (a typed name) as the UTF-8 of its glyphs.
std::string Cp437ToUtf8(std::string_view cp437);
// A host path fit for a message: its UTF-8 characters as they are, control
// characters as their code page 437 glyphs, any other byte as its glyph too.
std::string ShownHostPath(std::string_view hostPath);
// True when a host name converts to code page 437 as anything but itself.
bool HasBytesBeyondAscii(std::string_view hostName);

// Letters, digits, bytes from 128 up and ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool IsAllowedDosChar(unsigned char c);

// True when a converted name may stand as its own DOS name: a plain 8.3 name,
// or a short name that begins with "." (the lister keeps those whole).
bool IsKeptDosName(std::string_view cp437);

// Where the extension of an alias of `name` starts: its last dot, unless
// only dots and blanks stand before it or nothing after it; npos then.
std::size_t AliasExtensionDot(std::string_view name);

// The DOS names of the entries of one directory, in the order given. The
// names must come sorted by their bytes: aliases are numbered in that order,
// which keeps them the same from run to run.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& sortedHostNames);

// Letter case folded the DOS way for host names typed: a..z only.
using ::UpperAscii;
std::string UpperAscii(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Letter case in DOS names: a..z, and the code page 437 letters whose
// capitals it holds (é É, ö Ö, ñ Ñ...). Aliases are made with it, and
// a DOS name typed in either case finds its entry.
char UpperDos(char c);
bool SameDosName(std::string_view a, std::string_view b);

// ---- Wildcards (wildcard.cpp) ----

// A name as DOS matches it: its part before the first dot in 8 places, the
// part after it in 3, blanks padding, what does not fit dropped, "*" filling
// the rest of its part with "?", letters upper-cased. A name that begins
// with "." is all name, as the lister splits it.
constexpr std::size_t TemplateSize = 11;
using Template = std::array<char, TemplateSize>;
Template TemplateOf(std::string_view name);
// "?" in the pattern matches any character, the padding included.
bool TemplateMatches(const Template& pattern, const Template& name);
bool HasWildcard(std::string_view text);

// ---- Host directories (dir.cpp; their DOS names in aliases.cpp) ----
//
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

// Room for any DOS name given out: 8.3 names, labels, and aliases whose
// number has grown to nine digits.
constexpr std::size_t DosNameSize = 16;

struct DosName {
    char text[DosNameSize];  // zero-terminated
};

// Records kept in blocks, so that a long search can give each block back
// once it has been handed out: the heap then lends the same pages to the
// lister's own list, which grows as the records are handed out.
template <typename Record>
struct Blocks {
    static constexpr std::size_t PerBlock = 1024;
    std::vector<std::unique_ptr<Record[]>> blocks;
    std::size_t count = 0;

    Record& operator[](std::size_t k) { return blocks[k / PerBlock][k % PerBlock]; }
    const Record& operator[](std::size_t k) const { return blocks[k / PerBlock][k % PerBlock]; }
    std::size_t size() const { return count; }
    // Blocks added are left unwritten: whoever resizes writes every record.
    void Resize(std::size_t newCount) {
        std::size_t needed = (newCount + PerBlock - 1) / PerBlock;
        while (blocks.size() > needed) blocks.pop_back();
        while (blocks.size() < needed)
            blocks.push_back(std::make_unique_for_overwrite<Record[]>(PerBlock));
        count = newCount;
    }
    // Records are handed out in order: on reaching record k, the block
    // before it, now handed out, is given back.
    void Passed(std::size_t k) {
        if (k % PerBlock == 0 && k > 0) blocks[k / PerBlock - 1].reset();
    }
};

using DosNames = Blocks<DosName>;

// Packed: a directory holds one per entry, and padding would be a third.
struct __attribute__((packed)) HostEntry {
    std::uint32_t nameOffset;  // of its host name in HostDirectory::names
    unsigned char dirType;     // the host's d_type, DT_UNKNOWN when not known
};

// Host names end to end, each zero-terminated, in chunks rather than a
// string apiece: a directory may hold millions. A name never straddles two
// chunks, so a chunk can be given back on its own. An offset is the chunk's
// number in its high bits and the place within it in the low ones.
//
// Chunks are mapped from the host on their own rather than taken from the
// heap: given back, a chunk's pages return to the host at once, wherever it
// lay, so the names a search lets go of as it goes never stay in the heap.
struct ChunkUnmap {
    std::size_t size = 0;
    void operator()(char* chunk) const;
};
using NameChunk = std::unique_ptr<char[], ChunkUnmap>;

// `filled`: every page is made at once, as the chunk will be written whole;
// a page touched one by one costs far more. Throws std::bad_alloc when the
// host has no room.
NameChunk MapChunk(std::size_t size, bool filled);

struct NameChunks {
    static constexpr unsigned PlaceBits = 18;
    static constexpr std::size_t ChunkSize = std::size_t{1} << PlaceBits;
    static constexpr std::uint32_t PlaceMask = ChunkSize - 1;
    std::vector<NameChunk> chunks;
    std::size_t lastSize = 0;  // room in the last chunk
    std::size_t lastUsed = 0;  // bytes written in it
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

// An entry's first DOS name: its own name when that is a real 8.3 name,
// else an empty name holding the pieces its alias will be made of.
void FirstDosName(const char* hostName, DosName* dosName);

// Gives the entries still waiting their numbered aliases. Every name must
// have come from FirstDosName, in the order of the host names' bytes:
// aliases are numbered in that order, which keeps them the same from run
// to run.
void NumberAliases(DosNames* dosNames);

// Gives every entry its DOS name. The entries must be sorted by their host
// names' bytes.
void AssignDosNames(HostDirectory* dir);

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

// The DOS name that `hostName` has in `hostDir`, read from the names that
// can bear on it rather than by naming the whole directory: 0, ENOENT when
// it is not there, or the errno that stopped the reading.
int DosNameOfOne(const std::string& hostDir, const std::string& hostName, std::string* dosName);

// ---- Examining entries (examine.cpp) ----

// What stat tells of an entry, as its DOS record gives it. Packed: a
// search holds one per entry, and padding would be a fifth of it.
struct __attribute__((packed)) Examined {
    std::int64_t size;  // 0 for a directory
    std::uint16_t time;
    std::uint16_t date;
    unsigned char attrib;
};

// The local times of the seconds last packed, each in the slot its second
// falls in, so that files made together cost one conversion a second in
// whatever order they are examined: the host's conversion takes a lock that
// the examining threads would otherwise queue on. One per examiner, so
// threads need no lock of their own.
struct PackedTime {
    bool known;
    std::time_t t;
    std::uint16_t date;
    std::uint16_t time;
};
struct PackedTimes {
    static constexpr std::size_t Slots = 64;
    PackedTime slot[Slots];
};

using ExaminedBlocks = Blocks<Examined>;

// One entry of the directory open as `dirFd`. One that cannot be examined
// is described from its name and d_type, with the earliest DOS date.
Examined ExamineOne(int dirFd, unsigned char dirType, const char* hostName, PackedTimes* times);

// Examines the chosen entries of `dir` (every entry when `chosen` is null),
// result k for the k-th of them, on a pool of threads when there are many.
void ExamineEntries(int dirFd, const HostDirectory& dir, const std::vector<std::uint32_t>* chosen,
                    ExaminedBlocks* out);

// Examines every entry of `dir` and gives each its first DOS name, result
// k for entry k, in the order read. Each chunk of host names is given back
// once its entries are done, so `dir` is left without names.
void ExamineAndNameAll(int dirFd, HostDirectory* dir, ExaminedBlocks* examined, DosNames* dosNames);

// How many threads examine, and from how many entries on. By default
// (threads 0) what a stat costs decides: the machine's cores, at most 8, for
// stats answered from memory, up to 64 for stats that wait on the host;
// tests compare a fixed pool with one thread.
struct ExaminePolicy {
    unsigned threads;            // 0: as the stats' cost says
    std::size_t minimumEntries;  // for stats answered from memory
};
void SetExaminePolicy(const ExaminePolicy& policy);
ExaminePolicy CurrentExaminePolicy();

// "dir/name" with exactly one slash between.
std::string JoinHostPath(const std::string& dir, const std::string& name);

// ---- Paths (path.cpp) ----

struct ResolvedPath {
    int error;               // 0 when the whole path was found, else an errno
    std::string hostPath;    // the host entry named, when found
    std::string nearestDir;  // the deepest directory reached on the way
    std::string failedPath;  // when not found: where it failed, in UTF-8 (see SearchedHostDir)
};

// Resolves a DOS path (optional drive, "\" or "/", ".", "..") against the
// virtual current directory. Each component is found by its exact host name,
// else case-insensitively (also in its code page 437 form), else by its DOS
// name. ENODEV for another drive.
ResolvedPath ResolveDosPath(const char* dosPath);

// The DOS form of a host directory: "C:\" and the DOS names of its
// components joined by "\".
std::string DosPathOfHostDir(const std::string& hostDir);

// ---- Times (time.cpp) ----

// The earliest date DOS can hold, 1980-01-01: what an entry gets whose time
// cannot be read.
constexpr std::uint16_t FirstDosDate = (1 << 5) | 1;

// The local time of `t` packed as DOS date and time words, clamped to the
// range DOS can hold.
void PackDosTime(std::time_t t, std::uint16_t* date, std::uint16_t* time);

// ---- Volume label (label.cpp) ----

// A /dev/disk/by-label name with its \xHH escapes turned back into bytes.
std::string DecodeLabelLinkName(std::string_view linkName);

// The label of the file system on device `dev`, as looked up in `byLabelDir`
// (up to 11 CP437 characters). Empty when there is none.
std::string VolumeLabelOf(dev_t dev, const std::string& byLabelDir = "/dev/disk/by-label");

}  // namespace dos
