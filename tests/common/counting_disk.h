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
    explicit DirectoryOpenCounter(const std::string& dir) {
        Watched() = dir;
        Count() = 0;
        disk::Services services = disk::Real();
        services.openDirectory = OpenDirectory;
        disk::Install(services);
    }
    ~DirectoryOpenCounter() { disk::Install(disk::Real()); }
    DirectoryOpenCounter(const DirectoryOpenCounter&) = delete;
    DirectoryOpenCounter& operator=(const DirectoryOpenCounter&) = delete;

    int Opens() const { return Count(); }

  private:
    static std::string& Watched() {
        static std::string watched;
        return watched;
    }
    static std::atomic<int>& Count() {
        static std::atomic<int> count{0};
        return count;
    }
    static int OpenDirectory(const char* path, int* fd) {
        if (Watched() == path) ++Count();
        return disk::Real().openDirectory(path, fd);
    }
};

}  // namespace testkit
