// Reading a host directory: one readdir pass, names sorted by their bytes,
// DOS names given to the whole directory at once.
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/dosfs_internal.h"

namespace dos {

namespace {

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

std::string JoinHostPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

int ReadHostDirectory(const std::string& hostDir, std::vector<HostEntry>* out) {
    out->clear();
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return errno;
    int error = ReadOpenDirectory(dir, out);
    closedir(dir);
    return error;
}

int ReadOpenDirectory(DIR* dir, std::vector<HostEntry>* out) {
    out->clear();
    // readdir returns null both at the end and on failure, so errno is cleared before each call
    // and read afterwards to tell the two apart.
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!IsDotOrDotDot(entry->d_name)) out->push_back({entry->d_name, "", entry->d_type});
        errno = 0;
    }
    int readError = errno;
    // On a read failure the partial list is dropped, so a caller gets either the whole directory
    // or nothing, plus the errno.
    if (readError != 0) {
        out->clear();
        return readError;
    }
    // Sorting by bytes fixes the order DosNamesFor numbers aliases in, so the same directory
    // contents get the same aliases on every read.
    std::sort(out->begin(), out->end(),
              [](const HostEntry& a, const HostEntry& b) { return a.hostName < b.hostName; });
    std::vector<std::string> hostNames;
    hostNames.reserve(out->size());
    for (const HostEntry& entry : *out) hostNames.push_back(entry.hostName);
    std::vector<std::string> dosNames = DosNamesFor(hostNames);
    // DosNamesFor returns one name per input, in the same order, so index i pairs with entry i.
    for (std::size_t i = 0; i < out->size(); ++i) (*out)[i].dosName = std::move(dosNames[i]);
    return 0;
}

}  // namespace dos
