// The drive services: C: is the only drive, its current directory is the
// virtual one of path.cpp, its free space that of the host file system
// that holds the directory asked about.
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dosfs/dos_path.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/path.h"

namespace dos {

namespace {

constexpr int DriveC = 3;  // 1 = A
constexpr unsigned SectorSize = 512;

bool IsDriveC(int drive) {
    return drive == 0 || drive == DriveC;
}

// The host's fragment size as sectors times sectors per cluster; a size DOS
// sectors do not divide becomes one sector of that size.
void SetClusterSize(unsigned long fragmentSize, dfree* out) {
    if (fragmentSize != 0 && fragmentSize % SectorSize == 0) {
        out->df_bsec = SectorSize;
        out->df_sclus = static_cast<unsigned>(fragmentSize / SectorSize);
    } else {
        out->df_bsec = static_cast<unsigned>(fragmentSize);
        out->df_sclus = 1;
    }
}

bool CopyIfFits(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0 || text.size() + 1 > static_cast<std::size_t>(size)) {
        errno = ERANGE;
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// C:'s current directory in DOS form into `buffer`; false, with errno set,
// when the host lost it or it does not fit.
bool CopyCurrentDir(char* buffer, int size) {
    if (int error = HostCurrentDirError()) {
        errno = error;
        return false;
    }
    return CopyIfFits(DosPathOfHostDir(HostCurrentDir()), buffer, size);
}

}  // namespace

void getdfree(int drive, dfree* out, const char* dosPath) {
    *out = dfree{0, 0, 0, 0};
    if (!IsDriveC(drive)) {
        out->df_sclus = InvalidDriveSectors;
        return;
    }
    std::string hostDir = dosPath ? ResolveDosPath(dosPath).nearestDir : HostCurrentDir();
    struct statvfs info;
    if (statvfs(hostDir.c_str(), &info) != 0) {
        SetClusterSize(SectorSize, out);
        return;
    }
    out->df_avail = info.f_bavail;
    out->df_total = info.f_blocks;
    SetClusterSize(info.f_frsize, out);
}

int getdisk() {
    return DriveC - 1;
}

char* getcwd(char* buffer, int size) {
    return CopyCurrentDir(buffer, size) ? buffer : nullptr;
}

int getdrivedir(int drive, char* buffer, int size) {
    if (!IsDriveC(drive)) {
        errno = ENODEV;
        return -1;
    }
    return CopyCurrentDir(buffer, size) ? 0 : -1;
}

const char* getenv(const char* name) {
    return std::getenv(name);
}

}  // namespace dos
