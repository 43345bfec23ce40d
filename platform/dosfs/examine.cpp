// Examining a directory's entries, each as examine_one.cpp does one. A large
// directory, or one whose stats wait on the host, is examined on a pool of
// threads, each result written in its entry's own place, so the records and
// their order are those of one serial pass; the pool's size fits what a stat
// costs.
#include "platform/dosfs/examine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/chunks.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/dos_name.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/examine_pool.h"

namespace dos {

namespace {

using Clock = ExamineClock;

// Below a few thousand entries a thread costs more than it saves, while
// stats are answered from memory.
ExaminePolicy Policy = {0, 2048, 262144, 28};

FindProgress Progress = nullptr;
void* ProgressContext = nullptr;

// As many threads as the machine has cores, up to 8: past that, stat calls
// on one directory mostly wait for each other in the kernel. Asked only
// when a directory is large, so a small listing's start-up does not pay.
unsigned ComputingThreads() {
    static const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return cores;
}

// A stat that waits (on the network, a FUSE daemon, a cold disk) uses no
// core while it waits, so many more may wait at once. What a stat costs is
// read from the first few entries, examined one by one: their median above
// SlowStat means waiting, not computing.
constexpr std::size_t SampleEntries = 8;
constexpr auto SlowStat = std::chrono::microseconds(100);
constexpr unsigned MostWaitingThreads = 64;
// Runs small enough that threads share out a slow directory evenly.
constexpr std::size_t WaitingRun = 4;

// How often findfirst's thread tells its caller how far it got.
constexpr auto ProgressInterval = std::chrono::milliseconds(10);

std::uint32_t ChunkOf(const HostEntry& entry) {
    return entry.nameOffset >> NameChunks::PlaceBits;
}

// What each thread that examines keeps for itself.
struct Examiner {
    PackedTimes times{};
    std::string scratch;  // room for a name being converted
};

void ExamineAt(Examination& job, std::size_t k, Examiner* examiner) {
    const HostEntry& entry = job.dir.entries[job.chosen ? job.chosen[k] : k];
    const char* hostName = HostNameOf(job.dir, entry);
    if (job.out) (*job.out)[k] = ExamineOne(job.dirFd, entry.dirType, hostName, &examiner->times);
    if (job.dosNames) FirstDosName(hostName, &(*job.dosNames)[k], &examiner->scratch);
}

// Entries read one after another lie in one chunk or the next, so a run
// settles with a few chunks; whoever settles a chunk's last entry gives it
// back, and no thread reads it again.
void GiveBackNames(Examination& job, std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last;) {
        std::uint32_t chunk = ChunkOf(job.dir.entries[k]);
        std::size_t end = k + 1;
        while (end < last && ChunkOf(job.dir.entries[end]) == chunk) ++end;
        auto settled = static_cast<std::uint32_t>(end - k);
        if (job.owed[chunk].fetch_sub(settled) == settled) job.names->chunks[chunk].reset();
        k = end;
    }
}

// How many entries there are to examine; none yet while the directory is
// still read, as the reader sets the count when the read ends.
std::size_t CountKnown(Examination& job) {
    if (!job.feed) return job.count;
    std::lock_guard<std::mutex> hold(job.feed->lock);
    return job.feed->ended ? job.count : 0;
}

void Finished(Examination& job, std::size_t first, std::size_t last) {
    if (job.owed) GiveBackNames(job, first, last);
    if (job.done.fetch_add(last - first) + (last - first) == CountKnown(job)) {
        std::lock_guard<std::mutex> lock(job.finishing);
        job.allDone.notify_all();
    }
}

// The entries [first, last).
void ExamineRange(Examination& job, std::size_t first, std::size_t last, Examiner* examiner) {
    for (std::size_t k = first; k < last; ++k) ExamineAt(job, k, examiner);
    Finished(job, first, last);
}

// The next run of entries, false when none are left. While the entries are
// still being read, an examiner waits for a whole run to be read, and for
// the reader to finish moving what examiners read.
bool TakeRun(Examination& job, std::size_t run, std::size_t* first, std::size_t* last) {
    if (!job.feed) {
        *first = job.next.fetch_add(run);
        *last = std::min(*first + run, job.count);
        return *first < job.count;
    }
    Feed& feed = *job.feed;
    std::unique_lock<std::mutex> hold(feed.lock);
    feed.changed.wait(hold, [&] {
        return job.outOfMemory || feed.abandoned ||
               (!feed.moving && (feed.ended || feed.published >= job.next + run));
    });
    if (job.outOfMemory || feed.abandoned || job.next >= feed.published) return false;
    *first = job.next;
    *last = std::min(*first + run, feed.published);
    job.next = *last;
    ++feed.busy;
    return true;
}

void RunDone(Examination& job) {
    if (!job.feed) return;
    std::lock_guard<std::mutex> hold(job.feed->lock);
    if (--job.feed->busy == 0 && job.feed->moving) job.feed->changed.notify_all();
}

// Every thread stops taking runs, and a reader waiting on them goes on.
void RanOutOfMemory(Examination& job, bool inRun) {
    job.outOfMemory = true;
    if (!job.feed) return;
    std::lock_guard<std::mutex> hold(job.feed->lock);
    if (inRun) --job.feed->busy;
    job.feed->changed.notify_all();
}

// Waits for the other threads' last runs, which may take a while where
// stats wait, telling the caller how far they got meanwhile.
void WaitForLastRuns(Examination& job) {
    std::unique_lock<std::mutex> lock(job.finishing);
    while (!job.allDone.wait_for(lock, ProgressInterval,
                                 [&job] { return job.done == job.count || job.outOfMemory; })) {
        lock.unlock();
        Report(job);
        lock.lock();
    }
}

// Takes runs of entries until none are left. Memory running out ends the
// work of every thread, never the program: an exception that left a pool
// thread would abort it.
void Work(Examination& job, std::size_t run, bool reports) noexcept {
    bool inRun = false;
    try {
        Examiner examiner;
        std::size_t first = 0, last = 0;
        while (!job.outOfMemory && TakeRun(job, run, &first, &last)) {
            inRun = true;
            ExamineRange(job, first, last, &examiner);
            inRun = false;
            RunDone(job);
            if (reports) Report(job);
        }
    } catch (const std::bad_alloc&) {
        RanOutOfMemory(job, inRun);
    }
}

// The first entries one by one, each timed: the median time of one.
Clock::duration ExamineSample(Examination& job) {
    std::size_t sample = std::min(SampleEntries, job.count);
    Clock::duration took[SampleEntries];
    Examiner examiner;
    for (std::size_t k = 0; k < sample; ++k) {
        Clock::time_point start = Clock::now();
        ExamineAt(job, k, &examiner);
        took[k] = Clock::now() - start;
    }
    job.next = sample;
    Finished(job, 0, sample);
    std::nth_element(took, took + sample / 2, took + sample);
    return took[sample / 2];
}

}  // namespace

void Report(Examination& job) {
    if (!Progress || !job.reports) return;
    Clock::time_point now = Clock::now();
    if (now - job.reported < ProgressInterval) return;
    job.reported = now;
    // The caller's counter may find no memory while pool threads run, which
    // must be joined before anything is thrown past them.
    try {
        Progress(static_cast<long>(job.done.load()), ProgressContext);
    } catch (const std::bad_alloc&) {
        RanOutOfMemory(job, false);
    }
}

// Waiting stats get a thread for every few entries left, up to the bound;
// computing ones the machine's cores, once the directory is large.
Pool PoolFor(Examination& job) {
    if (Policy.threads != 0)
        return {job.count >= Policy.minimumEntries ? Policy.threads : 1u, ComputingRun};
    if (job.count <= SampleEntries) return {1, ComputingRun};
    if (ExamineSample(job) > SlowStat) {
        std::size_t left = job.count - job.next;
        auto threads = static_cast<unsigned>(
            std::clamp<std::size_t>(left / WaitingRun, 1, MostWaitingThreads));
        return {threads, WaitingRun};
    }
    return {job.count >= Policy.minimumEntries ? ComputingThreads() : 1u, ComputingRun};
}

void StartWorkers(Examination& job, const Pool& size, std::vector<std::thread>* pool) {
    // Reserved first: a vector growing while threads run could throw with
    // joinable threads inside, which ends the program.
    pool->reserve(size.threads);
    try {
        // Starting many threads takes a while, and the first ones are
        // already at work: the count moves meanwhile.
        for (unsigned i = 1; i < size.threads; ++i) {
            pool->emplace_back([&job, &size] { Work(job, size.run, false); });
            Report(job);
        }
    } catch (const std::system_error&) {
        // Fewer threads than hoped: the rest is done by those that started.
    } catch (const std::bad_alloc&) {
        // The same when a thread's own state finds no memory.
    }
}

void FinishWork(Examination& job, const Pool& size, std::vector<std::thread>* pool) {
    Work(job, size.run, true);
    if (Progress && job.reports) WaitForLastRuns(job);
    for (std::thread& thread : *pool) thread.join();
}

namespace {

void ExamineInParallel(Examination& job, const Pool& size) {
    std::vector<std::thread> pool;
    StartWorkers(job, size, &pool);
    FinishWork(job, size, &pool);
}

void RunPool(Examination& job, const Pool& pool) {
    if (pool.threads > 1) {
        ExamineInParallel(job, pool);
    } else {
        Work(job, pool.run, true);
    }
    if (job.outOfMemory) throw std::bad_alloc();
}

void Examine(Examination& job) {
    job.reported = Clock::now();
    RunPool(job, PoolFor(job));
}

// How many entries each chunk of names holds: what it owes before it can
// be given back.
std::vector<std::atomic<std::uint32_t>> EntriesPerChunk(const HostDirectory& dir) {
    std::vector<std::uint32_t> entriesIn(dir.names.chunks.size(), 0);
    for (const HostEntry& entry : dir.entries) ++entriesIn[ChunkOf(entry)];
    std::vector<std::atomic<std::uint32_t>> owed(entriesIn.size());
    for (std::size_t c = 0; c < owed.size(); ++c) owed[c] = entriesIn[c];
    return owed;
}

}  // namespace

void ExamineEntries(int dirFd, const HostDirectory& dir, const std::vector<std::uint32_t>* chosen,
                    ExaminedBlocks* out) {
    std::size_t count = chosen ? chosen->size() : dir.entries.size();
    out->Resize(count);
    Examination job{dirFd, dir, chosen ? chosen->data() : nullptr, count, out};
    Examine(job);
}

void ExamineAndNameAll(int dirFd, HostDirectory* dir, ExaminedBlocks* examined,
                       DosNames* dosNames) {
    std::size_t count = dir->entries.size();
    examined->Resize(count);
    dosNames->Resize(count);
    std::vector<std::atomic<std::uint32_t>> owed = EntriesPerChunk(*dir);
    Examination job{dirFd, *dir, nullptr, count, examined};
    job.dosNames = dosNames;
    job.names = &dir->names;
    job.owed = owed.data();
    Examine(job);
    dir->names = NameChunks{};
}

void NameAll(HostDirectory* dir, DosNames* dosNames) {
    std::size_t count = dir->entries.size();
    dosNames->Resize(count);
    std::vector<std::atomic<std::uint32_t>> owed = EntriesPerChunk(*dir);
    Examination job{-1, *dir, nullptr, count, nullptr};
    job.dosNames = dosNames;
    job.names = &dir->names;
    job.owed = owed.data();
    job.reports = false;
    // Only a directory large enough to be examined while it was read
    // comes here.
    RunPool(job, {ComputingThreadsFor(count, Policy.overlapFrom), ComputingRun});
    dir->names = NameChunks{};
}

unsigned ComputingThreadsFor(std::size_t count, std::size_t leastForThreads) {
    if (Policy.threads != 0) return count >= Policy.minimumEntries ? Policy.threads : 1u;
    return count >= std::max(Policy.minimumEntries, leastForThreads) ? ComputingThreads() : 1u;
}

void SetExaminePolicy(const ExaminePolicy& policy) {
    Policy = policy;
}

void SetFindProgress(FindProgress progress, void* context) {
    Progress = progress;
    ProgressContext = context;
}

ExaminePolicy CurrentExaminePolicy() {
    return Policy;
}

}  // namespace dos
