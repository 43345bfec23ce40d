// The pool of threads that examines a directory's entries, shared by the
// examination after the read (examine.cpp, where it lives) and the one
// during it (examine_reading.cpp).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dosfs/chunks.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/examine.h"

namespace dos {

using ExamineClock = std::chrono::steady_clock;

// The entries of a directory still being read: the reader hands them out
// as they come, and holds the examiners off while it moves memory they read.
struct Feed {
    std::mutex lock;
    std::condition_variable changed;
    std::size_t published = 0;  // entries the examiners may take
    bool ended = false;         // the read is over: no more will come
    bool abandoned = false;     // the read failed: take no more
    bool moving = false;        // the reader waits to move memory
    unsigned busy = 0;          // runs under way
};

// One directory's examination: the entries chosen, where results go, and
// how far the threads have got.
struct Examination {
    int dirFd;
    const HostDirectory& dir;
    const std::uint32_t* chosen;   // null: every entry
    std::size_t count;             // while a feed is read: not yet known
    ExaminedBlocks* out;           // null when entries are only named
    DosNames* dosNames = nullptr;  // when entries are named in the same pass
    Feed* feed = nullptr;          // while the entries are still being read
    // Whether the count shown moves with this pass: naming after the
    // entries were examined would show it going back.
    bool reports = true;
    // When the host names are given back as the pass goes: how many entries
    // each chunk of names still owes.
    NameChunks* names = nullptr;
    std::atomic<std::uint32_t>* owed = nullptr;
    std::atomic<std::size_t> next{0};  // the first entry no thread has taken
    std::atomic<std::size_t> done{0};  // entries examined
    // Told when the last entry is done, so that findfirst's thread, once it
    // has no runs left to take, wakes as soon as the others finish rather
    // than at its next progress report.
    std::mutex finishing{};
    std::condition_variable allDone{};
    // Memory ran out on some thread: the others stop taking runs, and the
    // search fails once all have stopped.
    std::atomic<bool> outOfMemory{false};
    ExamineClock::time_point reported{};
};

// How many threads examine, the caller's among them, and how many entries
// each takes at a time.
struct Pool {
    unsigned threads;
    std::size_t run;
};
constexpr std::size_t ComputingRun = 512;

// The pool that fits what a stat costs, learnt by examining the first few
// entries on the caller's thread.
Pool PoolFor(Examination& job);

// Tells the caller how far the examination has got, at most so often;
// called on findfirst's own thread only, so the caller's progress counter
// never runs on a pool thread.
void Report(Examination& job);

// Workers take runs until none are left; the caller's thread works too once
// it is free (FinishWork, which then joins them all), so the pool failing
// to start only slows it.
void StartWorkers(Examination& job, const Pool& size, std::vector<std::thread>* pool);
void FinishWork(Examination& job, const Pool& size, std::vector<std::thread>* pool);

}  // namespace dos
