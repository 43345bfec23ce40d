// The lister's file as the configuration tool reads and writes it: bytes at
// fixed places through its descriptor, and a lock against another tool
// saving the same file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace dos {

// Reads from `at` until `length` bytes or the end of the file; how many
// came, or -1 with errno set.
long ReadFileAt(int fd, off_t at, char* buffer, std::size_t length);

// The open file's size; -1 with errno set.
off_t SizeOfFile(int fd);

// Waits for the open file's exclusive lock, then says in *stillNamed
// whether `path` still names that file: another save may have renamed a new
// file over it meanwhile, and the lock would then guard nothing. 0, or the
// errno value that stopped it.
int LockForSave(int fd, const std::string& path, bool* stillNamed);

// `length` bytes at `at` in one write, so that a kill leaves all of them or
// none, then on the disk before this returns. 0, or the errno value that
// stopped it (EIO for a write that took only part).
int WriteAtAndSync(int fd, off_t at, const char* bytes, std::size_t length);

}  // namespace dos
