// Examining one entry: what stat tells of it, as a DOS record's attribute
// byte, packed time and size.
#include "platform/dosfs/examine_one.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/dos_time.h"
#include "platform/dosfs/dosfs.h"

namespace dos {

namespace {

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
const PackedTime& PackTimeOf(std::time_t t, PackedTimes* times) {
    PackedTime& packed = times->slot[static_cast<std::size_t>(t) % PackedTimes::Slots];
    if (!packed.known || packed.t != t) {
        packed = {true, t, 0, 0};
        PackDosTime(t, &packed.date, &packed.time);
    }
    return packed;
}

Examined ExaminedOf(const struct stat& info, const char* hostName, PackedTimes* times) {
    const PackedTime& packed = PackTimeOf(info.st_mtime, times);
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

}  // namespace

// A link shows as what it points to; a dangling one as an empty file with
// the link's own time.
Examined ExamineOne(int dirFd, unsigned char dirType, const char* hostName, PackedTimes* times) {
    struct stat info;
    if (!disk::StatAt(dirFd, hostName, &info, AT_SYMLINK_NOFOLLOW).Ok())
        return ExaminedOfUnknown(dirType, hostName);
    if (S_ISLNK(info.st_mode)) {
        struct stat target;
        if (disk::StatAt(dirFd, hostName, &target, 0).Ok()) {
            info = target;
        } else {
            info.st_mode = S_IFREG | (info.st_mode & 07777);
            info.st_size = 0;
        }
    }
    return ExaminedOf(info, hostName, times);
}

}  // namespace dos
