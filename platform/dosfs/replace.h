// Host file work the configuration tool needs beyond opening the lister's
// file: walking past the holes of a sparse file, and replacing a file that
// cannot be opened for writing because it is running.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace dos {

// The next stretch of a file that holds data, [Start, End), at or after
// `at`; Start == End == size when only holes are left. A file system that
// cannot say where its holes are gives the whole rest as data.
struct DataSpan {
    off_t Start;
    off_t End;
};
DataSpan NextDataSpan(int fd, off_t at, off_t size);

// Writes a copy of the open file `sourceFd`, with `length` bytes at `at`
// replaced by `bytes`, beside the file that `path` names (a symbolic link is
// followed to its target) and renames the copy over it: whoever runs the
// old file keeps it, and the name gets the new one whole or not at all. The
// copy takes the old file's owner, mode and extended attributes, and is on
// the disk before the rename. Returns 0, or the errno value that stopped
// it; the old file is then untouched and no copy is left behind.
int ReplaceWithPatchedCopy(const std::string& path, int sourceFd, off_t at, const char* bytes,
                           std::size_t length);

}  // namespace dos
