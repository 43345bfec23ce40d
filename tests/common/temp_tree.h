// A scratch directory tree made at run time, with files, folders, FIFOs and
// links at fixed times, removed with everything in it at the end.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

#include "tests/common/dos_time.h"

namespace testkit {

class TempTree {
  public:
    // An 8.3 name of its own: a longer one would get an alias that depends on
    // which other folders stand in /tmp at that moment. `root` stays empty
    // (and the test fails) when no directory could be made.
    TempTree() {
        char name[] = "/tmp/dXXXXXX";
        if (mkdtemp(name) == nullptr) {
            ADD_FAILURE() << "no scratch directory in /tmp";
            return;
        }
        root = name;
        chmod(root.c_str(), 0755);
    }
    ~TempTree() { Remove(); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    // The tree moves with its owner (a tmux run returned by value); the one
    // it replaces goes.
    TempTree(TempTree&& other) noexcept : root(std::move(other.root)) { other.root.clear(); }
    TempTree& operator=(TempTree&& other) noexcept {
        if (this != &other) {
            Remove();
            root = std::move(other.root);
            other.root.clear();
        }
        return *this;
    }

    // Removes the tree now, before its owner goes; a second time does nothing.
    void Remove() {
        if (!root.empty()) nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
        root.clear();
    }

    std::string Path(const std::string& name) const { return root + "/" + name; }

    // A file of `size` bytes (a hole: sizes beyond the disk cost nothing).
    void File(const std::string& name, std::int64_t size = 0, std::time_t mtime = FixedTime) const {
        int fd = open(Path(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(fd, 0) << name;
        if (fd >= 0) {
            EXPECT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
            close(fd);
        }
        SetTime(name, mtime);
    }
    void Dir(const std::string& name, std::time_t mtime = FixedTime) const {
        EXPECT_EQ(mkdir(Path(name).c_str(), 0755), 0) << name;
        SetTime(name, mtime);
    }
    void Fifo(const std::string& name) const {
        EXPECT_EQ(mkfifo(Path(name).c_str(), 0644), 0) << name;
        SetTime(name, FixedTime);
    }
    void Link(const std::string& name, const std::string& target,
              std::time_t mtime = FixedTime) const {
        EXPECT_EQ(symlink(target.c_str(), Path(name).c_str()), 0) << name;
        timespec times[2] = {{mtime, 0}, {mtime, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    void SetTime(const std::string& name, std::time_t mtime) const {
        timespec times[2] = {{mtime, 0}, {mtime, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, 0), 0) << name;
    }

    // The tree as the lister shows it: "C:\TMP\DAB12CD".
    std::string DosPath() const {
        std::string dosPath = "C:";
        for (char c : root)
            dosPath +=
                c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return dosPath;
    }

    std::string root;

  private:
    // Folders a test locked are opened again so that their contents go too.
    static int RemoveOne(const char* path, const struct stat*, int type, FTW*) {
        if (type == FTW_DP || type == FTW_D || type == FTW_DNR) {
            chmod(path, 0755);
            rmdir(path);
            return 0;
        }
        unlink(path);
        return 0;
    }
};

}  // namespace testkit
