// The host file-system calls the DOS file-system services reach the disk
// through: opening and reading directories, and stat. The real host serves
// them with system calls; tests install their own to make a stat slow or
// failing, or an entry vanish between being read and being examined, so the
// code users run has no test branches.
//
// The services of this folder answer in errno values, as the DOS calls of
// dosfs.h report them; this seam answers in host::Status, as the console's
// does. Every descriptor opened is an FdHandle, closed on every path.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <string_view>

#include "platform/fd_handle.h"
#include "platform/status.h"

namespace disk {

// The calls may come from several threads at once (a large directory is
// examined on a pool), so an installed set must allow that. Each call gets
// `context`, where a set keeps its own state; every slot has a type of its
// own, so a set filled by name cannot swap two of them.
struct Services {
    void* context = nullptr;
    // Opens the directory `path` for reading its entries into *fd.
    host::Status (*openDirectory)(void* context, const char* path, int* fd);
    // getdents64(2): *filled bytes of linux_dirent64 records, 0 at the end.
    host::Status (*readEntries)(void* context, int fd, void* buffer, std::size_t size,
                                std::size_t* filled);
    // fstatat(2): AT_FDCWD and a path stat the path, "" with AT_EMPTY_PATH
    // the descriptor itself.
    host::Status (*statAt)(void* context, int dirFd, const char* path, struct stat* info,
                           int flags);
};

// The services in use; the real host's until Install replaces them.
const Services& Current();
void Install(const Services& services);
// The real host, for a test's services to pass calls on to.
const Services& Real();

// fstatat(2) through the services in use.
inline host::Status StatAt(int dirFd, const char* path, struct stat* info, int flags) {
    const Services& services = Current();
    return services.statAt(services.context, dirFd, path, info, flags);
}
// stat(2), lstat(2) and fstat(2) through the services in use.
inline host::Status Stat(const char* path, struct stat* info) {
    return StatAt(AT_FDCWD, path, info, 0);
}
inline host::Status LinkStat(const char* path, struct stat* info) {
    return StatAt(AT_FDCWD, path, info, AT_SYMLINK_NOFOLLOW);
}
inline host::Status StatOpen(int fd, struct stat* info) {
    return StatAt(fd, "", info, AT_EMPTY_PATH);
}

// Opens a directory for reading into *dir.
host::Status OpenDirectory(const char* path, host::FdHandle* dir);

// One entry as the host reads it.
struct Entry {
    std::string_view name;
    unsigned char type;  // d_type, DT_UNKNOWN when the file system does not say
};

// Calls `each(const Entry&)` for every entry of the open directory except
// "." and "..", in the host's order, until `each` answers non-zero (an errno
// value). Done, what `each` answered, or why the reading stopped.
host::Status ForEachEntryImpl(int dirFd, int (*each)(const Entry&, void*), void* context);
template <typename Each>
host::Status ForEachEntry(int dirFd, Each each) {
    return ForEachEntryImpl(
        dirFd,
        [](const Entry& entry, void* context) { return (*static_cast<Each*>(context))(entry); },
        &each);
}

}  // namespace disk
