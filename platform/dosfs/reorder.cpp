// Putting a directory's records in the order of their host names. A small
// directory's are moved where they lie, one cycle of the order at a time,
// which takes no room; a large one's are copied into new blocks on the
// pool, each thread writing a share of the places: following one cycle of
// a million records is a million cache misses in a row, on one core.
#include "platform/dosfs/reorder.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/dosfs/run_on_threads.h"

namespace dos {

namespace {

// Copying needs room for a second copy of one kind of record, which a
// directory this large has to spare beside its other tables.
constexpr std::size_t LeastToCopy = 262144;

// An element of the order is marked once its place is filled.
void MoveInPlace(ReadOrder* order, DosNames* names, ExaminedBlocks* examined) {
    constexpr std::uint32_t Placed = std::uint32_t{1} << 31;
    std::uint32_t* from = order->at.get();
    for (std::size_t start = 0; start < order->count; ++start) {
        if (from[start] & Placed) continue;
        DosName name = (*names)[start];
        Examined details = (*examined)[start];
        std::size_t s = start;
        while (from[s] != start) {
            std::size_t source = from[s];
            (*names)[s] = (*names)[source];
            (*examined)[s] = (*examined)[source];
            from[s] |= Placed;
            s = source;
        }
        (*names)[s] = name;
        (*examined)[s] = details;
        from[s] |= Placed;
    }
}

// The records in order, written by the threads a share of places at a
// time; the old blocks go once the new are written.
template <typename Record>
void CopyInOrder(const ReadOrder& order, Blocks<Record>* records, unsigned threads) {
    constexpr std::size_t Share = Blocks<Record>::PerBlock * 4;
    Blocks<Record> sorted;
    sorted.Resize(order.count);
    std::atomic<std::size_t> next{0};
    RunOnThreads(threads, [&] {
        for (std::size_t first; (first = next.fetch_add(Share)) < order.count;) {
            std::size_t last = std::min(first + Share, order.count);
            for (std::size_t s = first; s < last; ++s) sorted[s] = (*records)[order.at[s]];
        }
    });
    *records = std::move(sorted);
}

}  // namespace

void PutInOrder(ReadOrder* order, DosNames* names, ExaminedBlocks* examined) {
    unsigned threads = ComputingThreadsFor(order->count, LeastToCopy);
    if (threads <= 1) {
        MoveInPlace(order, names, examined);
        return;
    }
    CopyInOrder(*order, examined, threads);
    CopyInOrder(*order, names, threads);
}

}  // namespace dos
