// Sorting a directory's host names by their bytes. Most comparisons are of
// numbers made from the names' first bytes; names that share a long
// beginning are sorted again on their next bytes. A large directory's keys
// are split into parts that threads of a small pool take from a shared
// list, so no more threads run than the pool's size.
#include "platform/dosfs/name_sort.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/dosfs/run_on_threads.h"

namespace dos {

namespace {

constexpr std::size_t PrefixSize = sizeof(std::uint64_t);

const char* NameOf(const HostDirectory& dir, const SortKey& key) {
    return HostNameOf(dir, dir.entries[key.index]);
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
                key->prefix = PrefixOf(NameOf(dir, *key) + depth + PrefixSize);
            SortFrom(run, end, depth + PrefixSize, dir);
        }
        run = end;
    }
}

// Keys whose names agree on their first `depth` bytes; `deeper` when they
// agree on the 8 after too, so that the next 8 must be read first. A part
// is split at most `splitsLeft` more times: a pivot that splits badly
// again and again then costs a sort of the part, never a pass per key.
struct SortPart {
    SortKey* first;
    SortKey* last;
    std::size_t depth;
    bool deeper;
    unsigned splitsLeft;

    std::size_t Size() const { return static_cast<std::size_t>(last - first); }
};

// The parts no thread has taken yet, and how many threads are at work on
// one: the sort is over when neither is left, since only a thread at work
// adds parts.
struct SortWork {
    const HostDirectory& dir;
    std::size_t smallestShared;  // smaller parts are sorted by whoever holds them
    std::mutex lock{};
    std::condition_variable changed{};
    std::vector<SortPart> waiting{};
    unsigned working = 0;
};

void Deepen(SortPart* part, const HostDirectory& dir) {
    part->depth += PrefixSize;
    for (SortKey* key = part->first; key != part->last; ++key)
        key->prefix = PrefixOf(NameOf(dir, *key) + part->depth);
    part->deeper = false;
}

// A part left for another thread; one that finds no room in the list is
// sorted at once.
void Offer(const SortPart& part, SortWork& work) {
    if (part.Size() < 2 && !part.deeper) return;
    try {
        std::lock_guard<std::mutex> held(work.lock);
        work.waiting.push_back(part);
    } catch (const std::bad_alloc&) {
        SortFrom(part.first, part.last, part.depth + (part.deeper ? PrefixSize : 0), work.dir);
        return;
    }
    work.changed.notify_one();
}

// Splits the part around a pivot in place: those below, those equal, those
// above. The two smaller are offered, the largest kept, until what is kept
// is small enough to sort whole.
void SortPartShared(SortPart part, SortWork& work) {
    for (;;) {
        if (part.deeper) Deepen(&part, work.dir);
        if (part.Size() < work.smallestShared || part.splitsLeft == 0) {
            SortFrom(part.first, part.last, part.depth, work.dir);
            return;
        }
        std::uint64_t a = part.first->prefix, b = part.first[part.Size() / 2].prefix,
                      c = part.last[-1].prefix;
        std::uint64_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        SortKey* below = std::partition(part.first, part.last,
                                        [pivot](const SortKey& key) { return key.prefix < pivot; });
        SortKey* equal = std::partition(
            below, part.last, [pivot](const SortKey& key) { return key.prefix == pivot; });
        unsigned splits = part.splitsLeft - 1;
        // Equal keys whose last byte is not zero go on in their names.
        SortPart parts[] = {
            {part.first, below, part.depth, false, splits},
            {below, equal, part.depth, (pivot & 0xFF) != 0 && equal - below > 1, splits},
            {equal, part.last, part.depth, false, splits}};
        SortPart* largest = std::max_element(
            parts, parts + 3,
            [](const SortPart& x, const SortPart& y) { return x.Size() < y.Size(); });
        for (SortPart& other : parts)
            if (&other != largest) Offer(other, work);
        part = *largest;
    }
}

// Takes waiting parts until none is left and no thread can add more.
void TakeParts(SortWork& work) {
    std::unique_lock<std::mutex> held(work.lock);
    for (;;) {
        work.changed.wait(held, [&work] { return !work.waiting.empty() || work.working == 0; });
        if (work.waiting.empty()) return;
        SortPart part = work.waiting.back();
        work.waiting.pop_back();
        ++work.working;
        held.unlock();
        SortPartShared(part, work);
        held.lock();
        if (--work.working == 0 && work.waiting.empty()) work.changed.notify_all();
    }
}

}  // namespace

std::uint64_t PrefixOf(const char* name) {
    unsigned char bytes[PrefixSize] = {};
    for (std::size_t i = 0; i < PrefixSize && name[i] != '\0'; ++i)
        bytes[i] = static_cast<unsigned char>(name[i]);
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap64(word);
}

// The parts are apart, so no two threads touch one key. Several parts a
// thread keep the threads busy to the end.
void SortKeys(SortKey* first, SortKey* last, const HostDirectory& dir, unsigned threads) {
    constexpr std::size_t SmallestShared = 4096;
    constexpr unsigned MostSplits = 16;
    auto count = static_cast<std::size_t>(last - first);
    if (threads <= 1 || count < SmallestShared) {
        SortFrom(first, last, 0, dir);
        return;
    }
    SortWork work{dir, std::max(SmallestShared, count / (threads * 4))};
    // Room for every part there can be, taken here: a pool thread that grew
    // the list would take memory of its own from the heap, which stays.
    // Parts split with the same number of splits left are apart, and only
    // parts of the shared size are split.
    work.waiting.reserve(2 * MostSplits * (count / work.smallestShared) + 1);
    work.waiting.push_back({first, last, 0, false, MostSplits});
    RunOnThreads(threads, [&work] { TakeParts(work); });
}

}  // namespace dos
