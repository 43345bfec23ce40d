// The host file-system calls the DOS file-system services reach the disk
// through: opening and reading directories, and stat. The real host serves
// them with system calls; tests install their own to make a stat slow or
// failing, or an entry vanish between being read and being examined, so the
// code users run has no test branches.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <string_view>

namespace disk {

// Every call answers as the rest of this folder does: 0, or the errno value
// that stopped it. The calls may come from several threads at once (a large
// directory is examined on a pool), so an installed set must allow that.
struct Services {
    // Opens the directory `path` for reading its entries into *fd.
    int (*openDirectory)(const char* path, int* fd);
    // getdents64(2): *filled bytes of linux_dirent64 records, 0 at the end.
    int (*readEntries)(int fd, void* buffer, std::size_t size, std::size_t* filled);
    // fstatat(2): AT_FDCWD and a path stat the path, "" with AT_EMPTY_PATH
    // the descriptor itself.
    int (*statAt)(int dirFd, const char* path, struct stat* info, int flags);
    void (*close)(int fd);
};

// The services in use; the real host's until Install replaces them.
const Services& Current();
void Install(const Services& services);
// The real host, for a test's services to pass calls on to.
const Services& Real();

// stat(2), lstat(2) and fstat(2) through the services in use.
inline int Stat(const char* path, struct stat* info) {
    return Current().statAt(AT_FDCWD, path, info, 0);
}
inline int LinkStat(const char* path, struct stat* info) {
    return Current().statAt(AT_FDCWD, path, info, AT_SYMLINK_NOFOLLOW);
}
inline int StatOpen(int fd, struct stat* info) {
    return Current().statAt(fd, "", info, AT_EMPTY_PATH);
}

// A descriptor closed when it goes out of scope, on every path out.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    // Lets go of the descriptor without closing it, for a new owner.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset() {
        if (fd_ >= 0) Current().close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// Opens a directory for reading: 0 and *dir, or the errno.
int OpenDirectory(const char* path, Descriptor* dir);

// One entry as the host reads it.
struct Entry {
    std::string_view name;
    unsigned char type;  // d_type, DT_UNKNOWN when the file system does not say
};

// Calls `each(const Entry&)` for every entry of the open directory except
// "." and "..", in the host's order, until `each` answers non-zero. 0, what
// `each` answered, or the errno that stopped the reading.
int ForEachEntryImpl(int dirFd, int (*each)(const Entry&, void*), void* context);
template <typename Each>
int ForEachEntry(int dirFd, Each each) {
    return ForEachEntryImpl(
        dirFd,
        [](const Entry& entry, void* context) { return (*static_cast<Each*>(context))(entry); },
        &each);
}

}  // namespace disk
