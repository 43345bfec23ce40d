// Host paths: joined, and asked whether they are there. The questions about
// absolute paths as the user typed them come before any DOS path exists:
// they let a Linux path on the command line be told apart from a slash
// option.
#include "platform/dosfs/hostpath.h"

#include <sys/stat.h>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/dosfs.h"

namespace dos {

std::string JoinHostPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool IsHostDirectory(const std::string& hostPath) {
    struct stat info;
    return disk::Stat(hostPath.c_str(), &info).Ok() && S_ISDIR(info.st_mode);
}

bool HostEntryExists(const char* absolutePath) {
    struct stat info;
    return absolutePath[0] == '/' && disk::LinkStat(absolutePath, &info).Ok();
}

bool HostDirectoryExists(const char* absolutePath) {
    return absolutePath[0] == '/' && IsHostDirectory(absolutePath);
}

}  // namespace dos
