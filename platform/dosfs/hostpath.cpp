// Questions about absolute host paths as the user typed them, asked before
// any DOS path exists: they let a Linux path on the command line be told
// apart from a slash option.
#include <sys/stat.h>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/dosfs.h"

namespace dos {

bool HostEntryExists(const char* absolutePath) {
    struct stat info;
    return absolutePath[0] == '/' && disk::LinkStat(absolutePath, &info) == 0;
}

bool HostDirectoryExists(const char* absolutePath) {
    struct stat info;
    return absolutePath[0] == '/' && disk::Stat(absolutePath, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace dos
