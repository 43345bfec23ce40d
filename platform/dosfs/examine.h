// Examining a directory's entries: stat as DOS records give it, on a pool
// of threads for a large directory (examine.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/dosfs/blocks.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/dos_name.h"

namespace dos {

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
// How many threads the same policy gives work that only computes, such as
// sorting `count` names; 1 below the size where threads pay.
unsigned ComputingThreadsFor(std::size_t count);
ExaminePolicy CurrentExaminePolicy();

}  // namespace dos
