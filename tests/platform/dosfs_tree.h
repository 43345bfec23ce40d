// A small directory tree made at run time for the file-system tests, with
// fixed times, and a fixture that makes it C:'s current directory.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/internal.h"

namespace dosfs_test {

inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

inline std::uint16_t DosDate(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

inline std::uint16_t DosTime(int hour, int minute, int second) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

const std::time_t FixedTime = LocalTime(2001, 2, 3, 4, 5, 6);

class TempTree {
  public:
    TempTree() {
        // An 8.3 name of its own: a longer one would get an alias that depends on
        // which other test folders stand in /tmp at that moment.
        char name[] = "/tmp/dXXXXXX";
        root = mkdtemp(name);
        chmod(root.c_str(), 0755);
    }
    ~TempTree() { nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    std::string Path(const std::string& name) const { return root + "/" + name; }

    void File(const std::string& name, std::size_t size = 0, std::time_t mtime = FixedTime) const {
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

    std::string root;

  private:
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

// C:'s current directory is the tree for the length of a test.
class DosFsTest : public testing::Test {
  protected:
    void SetUp() override { dos::SetHostCurrentDir(tree.root); }
    void TearDown() override { dos::SetHostCurrentDir("."); }

    TempTree tree;
};

// Every record a search delivers, in order.
inline std::vector<dos::ffblk> FindAll(const std::string& pattern, int mask) {
    std::vector<dos::ffblk> found;
    dos::ffblk rec{};
    for (int done = dos::findfirst(pattern.c_str(), &rec, mask); done == 0;
         done = dos::findnext(&rec))
        found.push_back(rec);
    return found;
}

inline std::vector<std::string> NamesOf(const std::vector<dos::ffblk>& records) {
    std::vector<std::string> names;
    for (const dos::ffblk& rec : records) names.push_back(rec.ff_name);
    return names;
}

inline std::vector<std::string> FindNames(const std::string& pattern, int mask) {
    return NamesOf(FindAll(pattern, mask));
}

}  // namespace dosfs_test
