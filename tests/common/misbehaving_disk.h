// A host file system that misbehaves on purpose, installed for the length of
// a scope: stats of a directory's entries that are slow, that fail, or that
// find the entry removed since its name was read. Everything else passes on
// to the real host.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "platform/dosfs/disk.h"

namespace testkit {

struct Misbehaviour {
    std::chrono::microseconds slowBy{0};
    std::set<std::string> failing;    // their stat fails with EIO
    std::set<std::string> vanishing;  // removed when first examined
    // Their stat finds no memory (std::bad_alloc), as the examining thread's
    // own allocations may; and the same for reading a directory's entries.
    std::set<std::string> outOfMemory;
    bool readOutOfMemory;
    // Reads of a directory's entries fail with EIO after this many; -1:
    // never. Either this or a slow read makes each read take a few entries
    // only, so that what happens to a read happens part way.
    int readsBeforeFailing = -1;
    std::chrono::microseconds readSlowBy{0};
};

class MisbehavingDisk {
  public:
    explicit MisbehavingDisk(Misbehaviour misbehaviour) : active_(std::move(misbehaviour)) {
        const disk::Services& real = disk::Real();
        disk::Install({
            .context = this,
            .openDirectory = real.openDirectory,
            .readEntries =
                misbehaviour.readOutOfMemory ? ReadOutOfMemory
                : misbehaviour.readsBeforeFailing >= 0 || misbehaviour.readSlowBy.count() > 0
                    ? ReadFewEntries
                    : real.readEntries,
            .statAt = StatAt,
        });
    }
    ~MisbehavingDisk() { disk::Install(disk::Real()); }
    MisbehavingDisk(const MisbehavingDisk&) = delete;
    MisbehavingDisk& operator=(const MisbehavingDisk&) = delete;

    // The most entry stats that were under way at one moment.
    int MostAtOnce() const { return mostInFlight_; }

  private:
    Misbehaviour active_;
    std::mutex mutex_;  // over active_: stats come from the examining pool
    std::atomic<int> inFlight_{0};
    int readsDone_ = 0;  // reads come from the searching thread only
    std::atomic<int> mostInFlight_{0};

    // True for a stat of an entry by its name in an open directory, the way
    // entries are examined; paths and the directory itself pass untouched.
    static bool IsEntryStat(int dirFd, const char* path) {
        return dirFd != AT_FDCWD && path[0] != '\0';
    }

    static host::Status ReadOutOfMemory(void*, int, void*, std::size_t, std::size_t*) {
        throw std::bad_alloc();
    }

    static host::Status ReadFewEntries(void* context, int fd, void* buffer, std::size_t size,
                                       std::size_t* filled) {
        auto* self = static_cast<MisbehavingDisk*>(context);
        int failsAt = self->active_.readsBeforeFailing;
        if (failsAt >= 0 && self->readsDone_++ >= failsAt) return {EIO};
        std::this_thread::sleep_for(self->active_.readSlowBy);
        constexpr std::size_t FewEntries = 1024;
        const disk::Services& real = disk::Real();
        return real.readEntries(real.context, fd, buffer, std::min(size, FewEntries), filled);
    }

    static host::Status RealStat(int dirFd, const char* path, struct stat* info, int flags) {
        const disk::Services& real = disk::Real();
        return real.statAt(real.context, dirFd, path, info, flags);
    }

    static host::Status StatAt(void* context, int dirFd, const char* path, struct stat* info,
                               int flags) {
        if (!IsEntryStat(dirFd, path)) return RealStat(dirFd, path, info, flags);
        return static_cast<MisbehavingDisk*>(context)->CountedStat(dirFd, path, info, flags);
    }

    host::Status CountedStat(int dirFd, const char* path, struct stat* info, int flags) {
        int now = ++inFlight_;
        for (int most = mostInFlight_;
             now > most && !mostInFlight_.compare_exchange_weak(most, now);) {
        }
        host::Status answer = StatEntry(dirFd, path, info, flags);
        --inFlight_;
        return answer;
    }

    host::Status StatEntry(int dirFd, const char* path, struct stat* info, int flags) {
        bool fails;
        bool vanishes;
        bool noMemory;
        std::chrono::microseconds slowBy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fails = active_.failing.count(path) > 0;
            noMemory = active_.outOfMemory.count(path) > 0;
            vanishes = active_.vanishing.erase(path) > 0;
            slowBy = active_.slowBy;
        }
        if (slowBy.count() > 0) std::this_thread::sleep_for(slowBy);
        if (fails) return {EIO};
        if (noMemory) throw std::bad_alloc();
        if (vanishes) unlinkat(dirFd, path, 0);
        return RealStat(dirFd, path, info, flags);
    }
};

}  // namespace testkit
