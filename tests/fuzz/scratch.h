// Scratch directories for the fuzz targets: made once per process under
// /tmp and removed with their contents when the process exits normally (a
// fuzz run that ends its time, a corpus replay).
#pragma once

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzing {

inline int RemoveEntry(const char* path, const struct stat*, int type, FTW*) {
    if (type == FTW_DP || type == FTW_D || type == FTW_DNR) return rmdir(path);
    return unlink(path);
}

inline void RemoveTree(const std::string& root) {
    nftw(root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

inline std::vector<std::string>& ScratchDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

// A new directory "/tmp/<letter>XXXXXX" (an 8.3 name, so that its DOS form
// depends on nothing else in /tmp); aborts when none can be made.
inline std::string ScratchDir(char letter) {
    std::string pattern = std::string("/tmp/") + letter + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    if (ScratchDirs().empty())
        std::atexit([] {
            for (const std::string& dir : ScratchDirs()) RemoveTree(dir);
        });
    ScratchDirs().push_back(pattern);
    return pattern;
}

}  // namespace fuzzing
