// Examining a directory's entries: what stat tells of each, as a DOS record's
// attribute byte, packed time and size. A large directory is examined on a
// small pool of threads, each result written in its entry's own place, so the
// records and their order are those of one serial pass.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/internal.h"

namespace dos {

namespace {

// Below a few thousand entries a thread costs more than it saves.
ExaminePolicy Policy = {0, 2048};

// As many threads as the machine has cores, up to 8: past that, stat calls
// on one directory mostly wait for each other in the kernel. Asked only
// when a directory is large, so a small listing's start-up does not pay.
unsigned PoolThreads() {
    if (Policy.threads == 0)
        Policy.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return Policy.threads;
}

bool IsHiddenName(const char* hostName) {
    return hostName[0] == '.' && std::strcmp(hostName, ".") != 0 &&
           std::strcmp(hostName, "..") != 0;
}

unsigned char AttributesOf(mode_t mode, const char* hostName) {
    unsigned char attrib = S_ISDIR(mode) ? FA_DIREC : S_ISREG(mode) ? FA_ARCH : FA_SYSTEM;
    if (!(mode & S_IWUSR)) attrib |= FA_RDONLY;
    if (IsHiddenName(hostName)) attrib |= FA_HIDDEN;
    return attrib;
}

// Files made together share their time, so each examiner works out the
// local time of a second once.
const PackedTime& PackTimeOf(std::time_t t, PackedTime* last) {
    if (!last->known || last->t != t) {
        *last = {true, t, 0, 0};
        PackDosTime(t, &last->date, &last->time);
    }
    return *last;
}

Examined ExaminedOf(const struct stat& info, const char* hostName, PackedTime* last) {
    const PackedTime& packed = PackTimeOf(info.st_mtime, last);
    Examined found{};
    found.attrib = AttributesOf(info.st_mode, hostName);
    found.date = packed.date;
    found.time = packed.time;
    // DOS gives a directory no size; Linux reports its block size.
    found.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
    return found;
}

// An entry that cannot be examined (it failed, or it was removed after its
// name was read) is still listed with what the directory told of it.
Examined ExaminedOfUnknown(unsigned char dirType, const char* hostName) {
    mode_t mode = dirType == DT_DIR                                                 ? S_IFDIR
                  : dirType == DT_REG || dirType == DT_LNK || dirType == DT_UNKNOWN ? S_IFREG
                                                                                    : S_IFIFO;
    Examined found{};
    found.attrib = AttributesOf(mode | S_IWUSR, hostName);
    found.date = FirstDosDate;
    return found;
}

// The entries [first, last) of the list.
void ExamineRange(int dirFd, const HostDirectory& dir, const std::uint32_t* chosen,
                  std::size_t first, std::size_t last, ExaminedBlocks* out) {
    PackedTime packed{};
    for (std::size_t k = first; k < last; ++k) {
        const HostEntry& entry = dir.entries[chosen ? chosen[k] : k];
        out->At(k) = ExamineOne(dirFd, entry.dirType, HostNameOf(dir, entry), &packed);
    }
}

// Workers take runs of entries from a shared counter until none are left;
// the caller's thread works too, so the pool failing to start only slows it.
void ExamineInParallel(int dirFd, const HostDirectory& dir, const std::uint32_t* chosen,
                       std::size_t count, ExaminedBlocks* out) {
    constexpr std::size_t Run = 512;
    std::atomic<std::size_t> nextRun{0};
    auto work = [&] {
        for (std::size_t first; (first = nextRun.fetch_add(Run)) < count;)
            ExamineRange(dirFd, dir, chosen, first, std::min(first + Run, count), out);
    };
    std::vector<std::thread> pool;
    // Reserved first: a vector growing while threads run could throw with
    // joinable threads inside, which ends the program.
    pool.reserve(PoolThreads());
    try {
        for (unsigned i = 1; i < PoolThreads(); ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than hoped: the rest is done by those that started.
    }
    work();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace

Examined& ExaminedBlocks::At(std::size_t k) {
    return blocks[k / PerBlock][k % PerBlock];
}

void ExaminedBlocks::Resize(std::size_t newCount) {
    std::size_t needed = (newCount + PerBlock - 1) / PerBlock;
    while (blocks.size() > needed) blocks.pop_back();
    while (blocks.size() < needed) blocks.push_back(std::make_unique<Examined[]>(PerBlock));
    count = newCount;
}

void ExaminedBlocks::Passed(std::size_t k) {
    if (k % PerBlock == 0 && k > 0) blocks[k / PerBlock - 1].reset();
}

// A link shows as what it points to; a dangling one as an empty file with
// the link's own time.
Examined ExamineOne(int dirFd, unsigned char dirType, const char* hostName, PackedTime* last) {
    const disk::Services& host = disk::Current();
    struct stat info;
    if (host.statAt(dirFd, hostName, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return ExaminedOfUnknown(dirType, hostName);
    if (S_ISLNK(info.st_mode)) {
        struct stat target;
        if (host.statAt(dirFd, hostName, &target, 0) == 0) {
            info = target;
        } else {
            info.st_mode = S_IFREG | (info.st_mode & 07777);
            info.st_size = 0;
        }
    }
    return ExaminedOf(info, hostName, last);
}

void ExamineEntries(int dirFd, const HostDirectory& dir, const std::vector<std::uint32_t>* chosen,
                    ExaminedBlocks* out) {
    std::size_t count = chosen ? chosen->size() : dir.entries.size();
    out->Resize(count);
    const std::uint32_t* indices = chosen ? chosen->data() : nullptr;
    if (count > 0 && count >= Policy.minimumEntries && PoolThreads() > 1) {
        ExamineInParallel(dirFd, dir, indices, count, out);
        return;
    }
    ExamineRange(dirFd, dir, indices, 0, count, out);
}

void SetExaminePolicy(const ExaminePolicy& policy) {
    Policy = policy;
}

ExaminePolicy CurrentExaminePolicy() {
    return Policy;
}

}  // namespace dos
