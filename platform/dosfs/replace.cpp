// Replacing the lister's file by a patched copy renamed over it. A running
// program's file refuses to open for writing (ETXTBSY), but its name can
// take a new file while the old one stays with the running program.
#include "platform/dosfs/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dos {

DataSpan NextDataSpan(int fd, off_t at, off_t size) {
    if (at >= size) return {size, size};
    off_t start = ::lseek(fd, at, SEEK_DATA);
    if (start < 0) return errno == ENXIO ? DataSpan{size, size} : DataSpan{at, size};
    off_t end = ::lseek(fd, start, SEEK_HOLE);
    if (end < 0 || end > size) end = size;
    return {start, end};
}

namespace {

// Closed on every way out; the copy's descriptor also takes its name away
// unless the rename has made it the file.
struct Scratch {
    int fd = -1;
    std::string path;
    bool keep = false;
    ~Scratch() {
        if (fd >= 0) ::close(fd);
        if (!path.empty() && !keep) ::unlink(path.c_str());
    }
};

int Fail() {
    return errno != 0 ? errno : EIO;
}

int WriteAll(int fd, const char* bytes, std::size_t length, off_t at) {
    while (length > 0) {
        ssize_t put = ::pwrite(fd, bytes, length, at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return Fail();
        bytes += put;
        length -= static_cast<std::size_t>(put);
        at += put;
    }
    return 0;
}

// The data stretches only: a sparse file stays sparse, and its holes cost
// no reading.
int CopyContents(int from, int to, off_t size) {
    std::vector<char> buffer(64 * 1024);
    for (DataSpan span = NextDataSpan(from, 0, size); span.Start < span.End;
         span = NextDataSpan(from, span.End, size)) {
        for (off_t at = span.Start; at < span.End;) {
            std::size_t want = static_cast<std::size_t>(
                std::min<off_t>(span.End - at, static_cast<off_t>(buffer.size())));
            ssize_t got = ::pread(from, buffer.data(), want, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return Fail();
            if (got == 0) return EIO;  // shrunk while copied
            if (int error = WriteAll(to, buffer.data(), static_cast<std::size_t>(got), at))
                return error;
            at += got;
        }
    }
    return ::ftruncate(to, size) == 0 ? 0 : Fail();
}

// Every extended attribute, access control lists included (they are
// attributes too). A file system without them has none to keep.
int CopyAttributes(int from, int to) {
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : Fail();
    std::vector<char> names(static_cast<std::size_t>(size));
    size = ::flistxattr(from, names.data(), names.size());
    if (size < 0) return Fail();
    for (const char* name = names.data(); name < names.data() + size;
         name += std::strlen(name) + 1) {
        ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0) return Fail();
        std::vector<char> value(static_cast<std::size_t>(length));
        length = ::fgetxattr(from, name, value.data(), value.size());
        if (length < 0 ||
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0)
            return Fail();
    }
    return 0;
}

// Owner first: a change of owner clears the set-user-ID bits the mode then
// gives back.
int TakeIdentity(int from, int to, const struct stat& info) {
    if (::fchown(to, info.st_uid, info.st_gid) != 0) return Fail();
    if (int error = CopyAttributes(from, to)) return error;
    return ::fchmod(to, info.st_mode & 07777) == 0 ? 0 : Fail();
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only as lasting as the folder's entry.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

int ReplaceWithPatchedCopy(const std::string& path, int sourceFd, off_t at, const char* bytes,
                           std::size_t length) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return Fail();
    const std::string target = resolved;
    struct stat info {};
    if (::fstat(sourceFd, &info) != 0) return Fail();
    const std::string folder = FolderOf(target);
    Scratch copy;
    std::string name = target.substr(folder.size() == 1 ? 1 : folder.size() + 1);
    std::string pattern = (folder == "/" ? "" : folder) + "/." + name + ".kovacfg-XXXXXX";
    copy.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (copy.fd < 0) return Fail();
    copy.path = pattern;
    if (int error = CopyContents(sourceFd, copy.fd, info.st_size)) return error;
    if (int error = WriteAll(copy.fd, bytes, length, at)) return error;
    if (int error = TakeIdentity(sourceFd, copy.fd, info)) return error;
    if (::fsync(copy.fd) != 0) return Fail();
    if (::rename(copy.path.c_str(), target.c_str()) != 0) return Fail();
    copy.keep = true;
    SyncFolder(folder);
    return 0;
}

}  // namespace dos
