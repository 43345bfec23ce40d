// The DOS name of one entry without naming its whole directory: only the
// names that can bear on its alias are read into a small directory of their
// own, which is then named as the whole one would be.

#include "platform/dosfs/onename.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/disk.h"
#include "platform/dosfs/names.h"

namespace dos {

namespace {

// Past this many entries an alias number may reach seven digits, where the
// base shrinks to nothing and aliases of any base can meet.
constexpr std::size_t SubsetLimit = 999'999;

// The first character of the base an alias of `name` would be made from,
// read from the host name itself: the part before its extension's dot,
// without blanks and dots; "_" for a base of nothing else, as the alias
// has it. A byte from 128 up stands for a character not yet converted.
unsigned char FirstBaseByte(std::string_view name) {
    std::size_t end = std::min(AliasExtensionDot(name), name.size());
    for (std::size_t i = 0; i < end; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c == ' ' || c == '.') continue;
        if (c >= 0x80) return c;
        return static_cast<unsigned char>(IsAllowedDosChar(c) ? UpperDos(static_cast<char>(c))
                                                              : '_');
    }
    return '_';
}

// Only names whose aliases start as this one's can number alongside it or
// take an alias it might get, and only real names holding a "~" can be in
// an alias's way. Names not yet converted are kept to be safe: a name kept
// needlessly changes nothing.
bool MayBearOn(std::string_view name, unsigned char first) {
    unsigned char own = FirstBaseByte(name);
    return own == first || own >= 0x80 || first >= 0x80 || name.find('~') != std::string_view::npos;
}

// The plain way, for a directory too large for the subset to be sure.
int DosNameInWholeDirectory(const std::string& hostDir, const std::string& hostName,
                            std::string* dosName) {
    HostDirectory whole;
    if (int error = ReadHostDirectory(hostDir, &whole)) return error;
    for (std::size_t i = 0; i < whole.entries.size(); ++i) {
        if (hostName == HostNameOf(whole, whole.entries[i])) {
            *dosName = whole.dosNames[i].text;
            return 0;
        }
    }
    return ENOENT;
}

}  // namespace

int DosNameOfOne(const std::string& hostDir, const std::string& hostName, std::string* dosName) {
    bool lossy = false;
    std::string cp437 = HostNameToCp437(hostName, &lossy);
    if (!lossy && IsKeptDosName(cp437)) {
        *dosName = cp437;
        return 0;
    }
    host::FdHandle dir;
    if (int error = disk::OpenDirectory(hostDir.c_str(), &dir).error) return error;
    HostDirectory subset;
    unsigned char first = FirstBaseByte(hostName);
    std::size_t seen = 0;
    bool present = false;
    int error = disk::ForEachEntry(dir.Get(), [&](const disk::Entry& entry) {
                    ++seen;
                    if (entry.name == hostName) present = true;
                    if (entry.name == hostName || MayBearOn(entry.name, first))
                        AddHostName(&subset, entry.name, entry.type);
                    return 0;
                }).error;
    if (error != 0) return error;
    if (!present) return ENOENT;
    if (seen > SubsetLimit) return DosNameInWholeDirectory(hostDir, hostName, dosName);
    SortByHostName(&subset);
    AssignDosNames(&subset);
    for (std::size_t i = 0; i < subset.entries.size(); ++i) {
        if (hostName == HostNameOf(subset, subset.entries[i])) {
            *dosName = subset.dosNames[i].text;
            return 0;
        }
    }
    return ENOENT;
}

}  // namespace dos
