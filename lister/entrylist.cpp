// The entry list: each found entry classified, summed (saturating) and sorted by the chosen order.
#include "lister/entrylist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "lister/colortable.h"
#include "lister/textcmp.h"
#include "platform/console/console.h"
#include "platform/console/memory.h"
#include "platform/console/program.h"

namespace {

// List blocks come from chunks, so a directory of 100,000 entries costs a
// hundred allocations, not 100,000. Plain pointers: these must be usable
// before any constructor has run.
constexpr int BlocksPerChunk = 1024;
struct Chunk {
    Chunk* Older;
    int Used;
    FileEntry Blocks[BlocksPerChunk];
};
Chunk* NewestChunk;

// Sums saturate at the largest 64-bit value: a sparse file can claim nearly
// 2^63 bytes, and a wrapped total would print as a negative count.
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();

std::int64_t SaturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? Largest : sum;
}

std::int64_t RoundedToClusters(std::int64_t size) {
    std::int64_t clusters = size / ClusterSize;
    if (size % ClusterSize != 0) ++clusters;
    std::int64_t rounded;
    return __builtin_mul_overflow(clusters, std::int64_t{ClusterSize}, &rounded) ? Largest
                                                                                 : rounded;
}

// A name starting with '.' ("." and ".." among them) has no extension.
void SplitName(const char* found, FileEntry* entry) {
    const char* dot = found[0] == '.' ? nullptr : std::strchr(found, '.');
    size_t baseLength = dot ? static_cast<size_t>(dot - found) : std::strlen(found);
    baseLength = std::min(baseLength, sizeof entry->Name - 1);
    std::memcpy(entry->Name, found, baseLength);
    entry->Name[baseLength] = '\0';
    if (dot) {
        std::strncpy(entry->Extension, dot + 1, sizeof entry->Extension - 1);
        entry->Extension[sizeof entry->Extension - 1] = '\0';
    }
}

template <typename T>
int Order(T a, T b) {
    return (a > b) - (a < b);
}

// One comparison per order, each with its tie-break; reversal applies to the
// primary key only, except for dates, where the time reverses with the date.
int CompareByName(const FileEntry* a, const FileEntry* b, int direction) {
    int primary = direction * TextCompare(a->Name, b->Name);
    return primary != 0 ? primary : TextCompare(a->Extension, b->Extension);
}

int CompareByExtension(const FileEntry* a, const FileEntry* b, int direction) {
    int primary = direction * TextCompare(a->Extension, b->Extension);
    return primary != 0 ? primary : TextCompare(a->Name, b->Name);
}

int CompareByDate(const FileEntry* a, const FileEntry* b, int direction) {
    int when = Order(a->Date, b->Date);
    if (when == 0) when = Order(a->Time, b->Time);
    return direction * when;
}

// Equal sizes fall back on the name alone, not the extension.
int CompareBySize(const FileEntry* a, const FileEntry* b, int direction) {
    int primary = direction * Order(a->Size, b->Size);
    return primary != 0 ? primary : TextCompare(a->Name, b->Name);
}

int CompareEntries(const FileEntry* a, const FileEntry* b) {
    int direction = (SortType & 1) ? -1 : 1;
    switch (SortType >> 1) {
        case 0:
            return CompareByName(a, b, direction);
        case 1:
            return CompareByExtension(a, b, direction);
        case 2:
            return CompareByDate(a, b, direction);
        default:
            return CompareBySize(a, b, direction);
    }
}

void AppendToList(FileEntry* entry) {
    if (ListHead == nullptr) {
        ListHead = entry;
    } else {
        ListTail->Next = entry;
    }
    ListTail = entry;
}

}  // namespace

void OutOfMemory() {
    dos::puts_stdout("\rOut of Memory\n");
    dos::ProgramExit(1);
}

FileEntry* NewListBlock() {
    if (NewestChunk == nullptr || NewestChunk->Used == BlocksPerChunk) {
        auto* chunk = static_cast<Chunk*>(dos::TryAllocate(sizeof(Chunk)));
        if (chunk == nullptr) return nullptr;
        chunk->Older = NewestChunk;
        chunk->Used = 0;
        NewestChunk = chunk;
    }
    FileEntry* block = &NewestChunk->Blocks[NewestChunk->Used++];
    std::memset(block, 0, sizeof *block);
    return block;
}

void FreeEntryList() {
    while (NewestChunk != nullptr) {
        Chunk* older = NewestChunk->Older;
        dos::Release(NewestChunk);
        NewestChunk = older;
    }
    ListHead = nullptr;
    ListTail = nullptr;
}

void AddEntry(const dos::ffblk* found) {
    FileEntry* entry = NewListBlock();
    if (entry == nullptr) OutOfMemory();
    ++FileCount;
    entry->Size = found->ff_fsize;
    entry->Time = found->ff_ftime;
    entry->Date = found->ff_fdate;
    entry->Attrib = found->ff_attrib;
    TotalBytes = SaturatingSum(TotalBytes, entry->Size);
    TotalAlloc = SaturatingSum(TotalAlloc, RoundedToClusters(entry->Size));
    SplitName(found->ff_name, entry);
    entry->Color = ColorForEntry(found->ff_name, entry->Attrib);
    AppendToList(entry);
}

void SortEntryList() {
    if (ListHead == nullptr) return;
    std::vector<FileEntry*> order;
    try {
        order.reserve(static_cast<size_t>(FileCount));
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
    for (FileEntry* e = ListHead; e != nullptr; e = e->Next) order.push_back(e);
    std::stable_sort(order.begin(), order.end(), [](const FileEntry* a, const FileEntry* b) {
        return CompareEntries(a, b) < 0;
    });
    ListHead = nullptr;
    ListTail = nullptr;
    for (FileEntry* e : order) {
        e->Next = nullptr;
        AppendToList(e);
    }
}
