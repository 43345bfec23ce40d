// The entry list: each found entry classified, summed (saturating) and sorted by the chosen order.
#include "lister/entrylist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "lister/colortable.h"
#include "lister/longnames.h"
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

using Comparison = int (*)(const FileEntry*, const FileEntry*, int);

// A sorted stretch of the list. Its last entry is kept so that the sorted
// list's tail is known without walking it.
struct Run {
    FileEntry* head;
    FileEntry* tail;
};

// Merges two runs. On equal keys the entry of `earlier` comes first, which
// keeps the sort stable: its entries arrived before those of `later`.
template <Comparison Compare>
Run Merge(Run earlier, Run later, int direction) {
    FileEntry* first = earlier.head;
    FileEntry* second = later.head;
    FileEntry* merged = nullptr;
    FileEntry** tail = &merged;
    while (first != nullptr && second != nullptr) {
        if (Compare(second, first, direction) < 0) {
            *tail = second;
            tail = &second->Next;
            second = second->Next;
        } else {
            *tail = first;
            tail = &first->Next;
            first = first->Next;
        }
    }
    *tail = first != nullptr ? first : second;
    return {merged, first != nullptr ? earlier.tail : later.tail};
}

// Detaches from `*list` the run that starts with its first entry and
// `second`, which are in order, and goes on while the entries are.
template <Comparison Compare>
Run TakeAscendingRun(FileEntry** list, FileEntry* second, int direction) {
    FileEntry* last = second;
    while (last->Next != nullptr && Compare(last->Next, last, direction) >= 0) last = last->Next;
    Run run = {*list, last};
    *list = last->Next;
    last->Next = nullptr;
    return run;
}

// Detaches from `*list` the run that starts with its first entry and
// `second`, which are in strictly reverse order, and goes on while the
// entries are; turns it round. Strictly, so that no two equal entries change
// places.
template <Comparison Compare>
Run TakeDescendingRun(FileEntry** list, FileEntry* second, int direction) {
    Run run = {*list, *list};
    FileEntry* rest = second;
    run.tail->Next = nullptr;
    do {
        FileEntry* next = rest->Next;
        rest->Next = run.head;
        run.head = rest;
        rest = next;
    } while (rest != nullptr && Compare(rest, run.head, direction) < 0);
    *list = rest;
    return run;
}

// Detaches the entries at the head of `*list` that are already in order, or
// in its reverse, as a run in order. A directory often arrives in name
// order: then the whole list is one run, at one comparison an entry.
template <Comparison Compare>
Run TakeRun(FileEntry** list, int direction) {
    FileEntry* first = *list;
    FileEntry* second = first->Next;
    if (second == nullptr) {
        *list = nullptr;
        return {first, first};
    }
    if (Compare(second, first, direction) < 0)
        return TakeDescendingRun<Compare>(list, second, direction);
    return TakeAscendingRun<Compare>(list, second, direction);
}

// A bottom-up merge sort on the entries' own links, so sorting needs no
// memory. It starts from the runs already in order, so a list that arrives
// nearly sorted costs few comparisons. pending[i] is empty or the merge of
// 2^i runs, each level holding entries that arrived before those of every
// lower level.
template <Comparison Compare>
Run SortedBy(FileEntry* list, int direction) {
    constexpr int Levels = 64;
    Run pending[Levels] = {};
    while (list != nullptr) {
        Run run = TakeRun<Compare>(&list, direction);
        int level = 0;
        for (; pending[level].head != nullptr; ++level) {
            run = Merge<Compare>(pending[level], run, direction);
            pending[level] = {};
        }
        pending[level] = run;
    }
    Run sorted = {};
    for (const Run& run : pending) {
        if (run.head != nullptr) sorted = Merge<Compare>(run, sorted, direction);
    }
    return sorted;
}

// The comparison is chosen once, outside the sort's inner loop.
Run SortedList(FileEntry* list) {
    int direction = (SortType & 1) ? -1 : 1;
    switch (SortType >> 1) {
        case 0:
            return SortedBy<CompareByName>(list, direction);
        case 1:
            return SortedBy<CompareByExtension>(list, direction);
        case 2:
            return SortedBy<CompareByDate>(list, direction);
        default:
            return SortedBy<CompareBySize>(list, direction);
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
    FreeLongNames();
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
    if (found->ff_longname[0] != '\0') KeepLongName(entry, found->ff_longname);
    AppendToList(entry);
}

void SortEntryList() {
    Run sorted = SortedList(ListHead);
    ListHead = sorted.head;
    ListTail = sorted.tail;
}
