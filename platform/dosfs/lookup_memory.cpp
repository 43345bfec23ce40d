// A run resolves the same few paths again and again: the directory test,
// getcwd, getdfree, findfirst and the label search. What a read of a
// directory found is remembered, keyed by its host directory and the name
// upper-cased as the lister upper-cases the paths it was given: a..z only,
// since a wider fold would join texts that the lookup itself tells apart.
// Only what a fresh lookup would find again is remembered: the result of
// reading the directory, which depends on nothing but that key, and an
// alias given out, which no host name equals in any case. It is asked only
// after the name as typed and the exact name were not there, as a fresh
// lookup would read the directory only then; and a remembered host name
// counts only while the host still has it.
#include "platform/dosfs/lookup_memory.h"

#include <sys/stat.h>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/hostpath.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/path_state.h"

namespace dos {

namespace {

std::string KeyOf(const std::string& dir, std::string_view name) {
    std::string key = dir;
    key += '\0';
    key += name;
    return key;
}

bool ExistsOnHost(const std::string& dir, const std::string& hostName) {
    struct stat info;
    return disk::LinkStat(JoinHostPath(dir, hostName).c_str(), &info).Ok();
}

LookupMemory& Memory() {
    return Paths().remembered;
}

}  // namespace

void RememberHostName(const std::string& dir, std::string_view typed, const std::string& hostName) {
    Memory().hostNames[KeyOf(dir, UpperAscii(typed))] = hostName;
}

bool RecallHostName(const std::string& dir, std::string_view typed, std::string* hostName) {
    auto& hostNames = Memory().hostNames;
    auto found = hostNames.find(KeyOf(dir, UpperAscii(typed)));
    if (found == hostNames.end()) return false;
    if (!ExistsOnHost(dir, found->second)) {
        hostNames.erase(found);
        return false;
    }
    *hostName = found->second;
    return true;
}

bool RecallDosName(const std::string& dir, const std::string& hostName, std::string* dosName) {
    auto& dosNames = Memory().dosNames;
    auto known = dosNames.find(KeyOf(dir, hostName));
    if (known == dosNames.end()) return false;
    *dosName = known->second;
    return true;
}

void RememberDosName(const std::string& dir, const std::string& hostName,
                     const std::string& dosName) {
    Memory().dosNames[KeyOf(dir, hostName)] = dosName;
}

void ForgetLookups() {
    Memory() = LookupMemory{};
}

}  // namespace dos
