// A host file system that misbehaves on purpose, installed for the length of
// a scope: stats of a directory's entries that are slow, that fail, or that
// find the entry removed since its name was read. Everything else passes on
// to the real host.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/dosfs/disk.h"

namespace testkit {

struct Misbehaviour {
    std::chrono::microseconds slowBy{0};
    std::set<std::string> failing;    // their stat fails with EIO
    std::set<std::string> vanishing;  // removed when first examined
};

class MisbehavingDisk {
  public:
    explicit MisbehavingDisk(Misbehaviour misbehaviour) {
        std::lock_guard<std::mutex> lock(Mutex());
        Active() = std::move(misbehaviour);
        InFlight() = 0;
        MostInFlight() = 0;
        EntryStats() = 0;
        disk::Services services = disk::Real();
        services.statAt = StatAt;
        disk::Install(services);
    }
    ~MisbehavingDisk() { disk::Install(disk::Real()); }
    MisbehavingDisk(const MisbehavingDisk&) = delete;
    MisbehavingDisk& operator=(const MisbehavingDisk&) = delete;

    // The most entry stats that were under way at one moment.
    static int MostAtOnce() { return MostInFlight(); }
    static long EntryStatCount() { return EntryStats(); }

  private:
    static Misbehaviour& Active() {
        static Misbehaviour active;
        return active;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::atomic<int>& InFlight() {
        static std::atomic<int> count{0};
        return count;
    }
    static std::atomic<int>& MostInFlight() {
        static std::atomic<int> count{0};
        return count;
    }
    static std::atomic<long>& EntryStats() {
        static std::atomic<long> count{0};
        return count;
    }

    // True for a stat of an entry by its name in an open directory, the way
    // entries are examined; paths and the directory itself pass untouched.
    static bool IsEntryStat(int dirFd, const char* path) {
        return dirFd != AT_FDCWD && path[0] != '\0';
    }

    static int StatAt(int dirFd, const char* path, struct stat* info, int flags) {
        if (!IsEntryStat(dirFd, path)) return disk::Real().statAt(dirFd, path, info, flags);
        ++EntryStats();
        int now = ++InFlight();
        for (int most = MostInFlight();
             now > most && !MostInFlight().compare_exchange_weak(most, now);) {
        }
        int answer = StatEntry(dirFd, path, info, flags);
        --InFlight();
        return answer;
    }

    static int StatEntry(int dirFd, const char* path, struct stat* info, int flags) {
        bool fails;
        bool vanishes;
        std::chrono::microseconds slowBy;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            Misbehaviour& active = Active();
            fails = active.failing.count(path) > 0;
            vanishes = active.vanishing.erase(path) > 0;
            slowBy = active.slowBy;
        }
        if (slowBy.count() > 0) std::this_thread::sleep_for(slowBy);
        if (fails) return EIO;
        if (vanishes) unlinkat(dirFd, path, 0);
        return disk::Real().statAt(dirFd, path, info, flags);
    }
};

}  // namespace testkit
