// Examining a directory's entries as DOS records, on a pool of threads for
// a large directory (examine.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dosfs/blocks.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/examine_one.h"

namespace dos {

using ExaminedBlocks = Blocks<Examined>;

// Examines the chosen entries of `dir` (every entry when `chosen` is null),
// result k for the k-th of them, on a pool of threads when there are many.
void ExamineEntries(int dirFd, const HostDirectory& dir, const std::vector<std::uint32_t>* chosen,
                    ExaminedBlocks* out);

// Examines every entry of `dir` and gives each its first DOS name, result
// k for entry k, in the order read. Each chunk of host names is given back
// once its entries are done, so `dir` is left without names.
void ExamineAndNameAll(int dirFd, HostDirectory* dir, ExaminedBlocks* examined, DosNames* dosNames);

// Reads the open directory's names as ReadUnsortedNames does. Once the
// policy's overlapFrom names are read, if they are short enough, the pool
// examines the entries read so far while the read goes on, result k for
// entry k in the order read, and *examinedAll is set; a smaller directory,
// or one of longer names, is only read.
// 0 or the errno of the read, with the pool stopped either way.
int ReadAndExamine(int dirFd, HostDirectory* dir, ExaminedBlocks* examined, bool* examinedAll);

// Gives every entry of `dir` its first DOS name, as ExamineAndNameAll does
// without examining them.
void NameAll(HostDirectory* dir, DosNames* dosNames);

// How many threads examine, and from how many entries on. By default
// (threads 0) what a stat costs decides: the machine's cores, at most 8, for
// stats answered from memory, up to 64 for stats that wait on the host;
// tests compare a fixed pool with one thread.
struct ExaminePolicy {
    unsigned threads;            // 0: as the stats' cost says
    std::size_t minimumEntries;  // for stats answered from memory
    // From how many names read on the entries are examined while the rest
    // are read, and how many bytes the names read by then may average,
    // their zeros counted. Otherwise the names are given back as the
    // entries are examined after the read. Examined during the read, a
    // folder's names, records and sort keys all take room at once (about 30
    // bytes an entry beside its name), which only a large folder of short
    // names keeps within a quarter of what ls -l takes for it.
    std::size_t overlapFrom = 262144;
    std::size_t overlapNameBytes = 28;
};
void SetExaminePolicy(const ExaminePolicy& policy);
// How many threads the same policy gives work that only computes on
// `count` entries, such as sorting their names; 1 below `leastForThreads`,
// where threads would cost more time or room than they save.
unsigned ComputingThreadsFor(std::size_t count, std::size_t leastForThreads);
ExaminePolicy CurrentExaminePolicy();

}  // namespace dos
