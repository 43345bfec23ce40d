// Counts the passes over one directory (each open of it for reading) through
// the file-system seam, for the length of a scope; everything else goes to
// the real host.
#pragma once

#include <atomic>
#include <string>

#include "platform/dosfs/disk.h"

namespace testkit {

class DirectoryOpenCounter {
  public:
    explicit DirectoryOpenCounter(std::string dir) : watched_(std::move(dir)) {
        const disk::Services& real = disk::Real();
        disk::Install({
            .context = this,
            .openDirectory = OpenDirectory,
            .readEntries = real.readEntries,
            .statAt = real.statAt,
        });
    }
    ~DirectoryOpenCounter() { disk::Install(disk::Real()); }
    DirectoryOpenCounter(const DirectoryOpenCounter&) = delete;
    DirectoryOpenCounter& operator=(const DirectoryOpenCounter&) = delete;

    int Opens() const { return count_; }

  private:
    std::string watched_;
    std::atomic<int> count_{0};

    static host::Status OpenDirectory(void* context, const char* path, int* fd) {
        auto* counter = static_cast<DirectoryOpenCounter*>(context);
        if (counter->watched_ == path) ++counter->count_;
        const disk::Services& real = disk::Real();
        return real.openDirectory(real.context, path, fd);
    }
};

}  // namespace testkit
