// Examining a large directory's entries while the rest of its names are
// still read: the stats, which would wait for the whole read, mostly end
// with it. The reader hands the examiners each run of entries as it is
// read, and moves nothing they read while a run is under way.
#include <cerrno>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/dosfs/dir.h"
#include "platform/dosfs/examine.h"
#include "platform/dosfs/examine_pool.h"

namespace dos {

namespace {

// A directory read while its entries are examined. Until the read passes
// the policy's threshold it is only read; then the pool starts on the
// entries read so far.
struct ReadingExamination {
    ExaminePolicy policy;
    ExaminedBlocks* examined;
    Examination job;
    Feed feed{};
    Pool pool{1, ComputingRun};
    std::vector<std::thread> workers{};
    bool started = false;
};

// While examiners run, the reader moves memory they read (the entries'
// table, a growing first chunk of names, the records' table) only once
// every run under way has ended.
void HoldExaminers(Feed& feed) {
    std::unique_lock<std::mutex> hold(feed.lock);
    feed.moving = true;
    feed.changed.wait(hold, [&] { return feed.busy == 0; });
}

void ReleaseExaminers(Feed& feed) {
    std::lock_guard<std::mutex> hold(feed.lock);
    feed.moving = false;
    feed.changed.notify_all();
}

// The first `count` entries may be examined; `ended` when they are all.
void Publish(ReadingExamination& reading, std::size_t count, bool ended) {
    ExaminedBlocks& out = *reading.examined;
    bool moves =
        (count + ExaminedBlocks::PerBlock - 1) / ExaminedBlocks::PerBlock > out.blocks.capacity();
    if (moves) HoldExaminers(reading.feed);
    out.Resize(count);
    {
        std::lock_guard<std::mutex> hold(reading.feed.lock);
        reading.feed.moving = false;
        reading.feed.published = count;
        reading.feed.ended = ended;
        if (ended) reading.job.count = count;
    }
    // A run more is one examiner's work; at the end, or after a move held
    // them off, every waiting one may have some.
    if (ended || moves) {
        reading.feed.changed.notify_all();
    } else {
        reading.feed.changed.notify_one();
    }
    Report(reading.job);
}

// The bytes the names read so far take; a chunk's end left empty where a
// name did not fit is counted too, which a folder of long names can spare.
std::size_t NameBytes(const NameChunks& names) {
    if (names.chunks.empty()) return 0;
    return (names.chunks.size() - 1) * NameChunks::ChunkSize + names.lastUsed;
}

void StartExamining(ReadingExamination& reading, HostDirectory* dir) {
    KeepChunkTableInPlace(dir);
    Examination& job = reading.job;
    job.count = dir->entries.size();
    reading.examined->Resize(job.count);
    reading.started = true;
    job.reported = ExamineClock::now();
    reading.pool = PoolFor(job);
    reading.feed.published = job.count;
    job.feed = &reading.feed;
    if (reading.pool.threads > 1) StartWorkers(job, reading.pool, &reading.workers);
}

int AddWhileExamining(HostDirectory* dir, std::string_view hostName, unsigned char dirType,
                      void* context) {
    auto& reading = *static_cast<ReadingExamination*>(context);
    if (!reading.started) {
        int error = AddHostName(dir, hostName, dirType);
        if (error == 0 && dir->entries.size() == reading.policy.overlapFrom &&
            NameBytes(dir->names) <= dir->entries.size() * reading.policy.overlapNameBytes)
            StartExamining(reading, dir);
        return error;
    }
    if (reading.job.outOfMemory) return ENOMEM;
    bool moves = AddingMoves(*dir, hostName.size());
    if (moves) HoldExaminers(reading.feed);
    int error = AddHostName(dir, hostName, dirType);
    if (moves) ReleaseExaminers(reading.feed);
    std::size_t count = dir->entries.size();
    if (error == 0 && count - reading.feed.published >= reading.pool.run)
        Publish(reading, count, false);
    return error;
}

// The examiners stop where they are and are joined.
void Abandon(ReadingExamination& reading) {
    {
        std::lock_guard<std::mutex> hold(reading.feed.lock);
        reading.feed.abandoned = true;
        reading.feed.moving = false;
        reading.feed.changed.notify_all();
    }
    for (std::thread& thread : reading.workers) thread.join();
    reading.workers.clear();
}

}  // namespace

int ReadAndExamine(int dirFd, HostDirectory* dir, ExaminedBlocks* examined, bool* examinedAll) {
    *examinedAll = false;
    ReadingExamination reading{
        CurrentExaminePolicy(), examined, {dirFd, *dir, nullptr, 0, examined}};
    int error = 0;
    try {
        error = ReadUnsortedNames(dirFd, dir, AddWhileExamining, &reading);
        if (error == 0 && reading.started && !reading.job.outOfMemory)
            Publish(reading, dir->entries.size(), true);
    } catch (...) {
        Abandon(reading);
        throw;
    }
    if (error != 0 || reading.job.outOfMemory) {
        Abandon(reading);
        *dir = HostDirectory{};
        *examined = ExaminedBlocks{};
        if (reading.job.outOfMemory) throw std::bad_alloc();
        return error;
    }
    if (!reading.started) return 0;
    FinishWork(reading.job, reading.pool, &reading.workers);
    if (reading.job.outOfMemory) throw std::bad_alloc();
    *examinedAll = true;
    return 0;
}

}  // namespace dos
