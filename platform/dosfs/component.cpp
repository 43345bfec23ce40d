// Finding one typed component of a DOS path in a host directory: as typed,
// by its exact name, by what an earlier read found, and only then by reading
// the directory: in another letter case, by its code page 437 form, by its
// DOS name.
#include "platform/dosfs/component.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/dir.h"
#include "platform/dosfs/disk.h"
#include "platform/dosfs/hostpath.h"
#include "platform/dosfs/lookup_memory.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/wildcard.h"

namespace dos {

namespace {

// Every DOS name is made of these characters only; a name with any other
// (a wildcard, say) cannot be one.
bool CouldBeDosName(std::string_view text) {
    for (char c : text)
        if (c != '.' && !IsAllowedDosChar(static_cast<unsigned char>(c))) return false;
    return true;
}

bool HasAsciiLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsAsciiLetter);
}

// Why `hostDir` cannot be read, else `otherwise`: a search that needs no
// names still fails as one that reads them would.
int OpenErrorOr(const std::string& hostDir, int otherwise) {
    host::FdHandle dir;
    if (int error = disk::OpenDirectory(hostDir.c_str(), &dir).error) return error;
    return otherwise;
}

// The first entry (by bytes) whose name `matches`, else none.
template <typename Matches>
bool FirstMatching(const HostDirectory& dir, Matches matches, std::string* hostName) {
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
        if (matches(i)) {
            *hostName = HostNameOf(dir, dir.entries[i]);
            return true;
        }
    }
    return false;
}

// The typed text may be a DOS name as given out (CP437 bytes) or typed on a
// UTF-8 terminal: both are tried. One that finds no entry is cut to 8.3 as
// DOS cuts a name: "abcdefghij" finds ABCDEFGH.
bool FindByDosName(HostDirectory* dir, const std::string& component, std::string* hostName) {
    std::string asCp437 = HostNameToCp437(component, nullptr);
    if (!CouldBeDosName(component) && !CouldBeDosName(asCp437)) return false;
    AssignDosNames(dir);
    auto dosName = [dir](std::size_t i) { return dir->dosNames[i].text; };
    if (FirstMatching(
            *dir,
            [&](std::size_t i) {
                return SameDosName(dosName(i), component) || SameDosName(dosName(i), asCp437);
            },
            hostName))
        return true;
    if (HasWildcard(component)) return false;
    Template cut = TemplateOf(CouldBeDosName(asCp437) ? asCp437 : component);
    return FirstMatching(
        *dir, [&](std::size_t i) { return TemplateMatches(cut, TemplateOf(dosName(i))); },
        hostName);
}

// A typed path comes as code page 437 bytes, so a host name beyond ASCII
// ("Café Notes", or one whose bytes are not UTF-8) is found by its code page
// 437 form, in either letter case.
bool FindByCp437Name(const HostDirectory& dir, const std::string& component,
                     std::string* hostName) {
    std::string cp437;
    return FirstMatching(
        dir,
        [&](std::size_t i) {
            const char* name = HostNameOf(dir, dir.entries[i]);
            if (!HasBytesBeyondAscii(name)) return false;
            HostNameToCp437(name, &cp437, nullptr);
            return SameDosName(cp437, component);
        },
        hostName);
}

// The host name the typed form of a component stands for, when it is there.
// A typed name beyond ASCII came as code page 437 bytes; typed on a UTF-8
// terminal, it was the UTF-8 form.
bool FindAsTyped(const std::string& hostDir, const std::string& typed, const std::string& component,
                 std::string* hostName) {
    if (typed.empty() || typed == component) return false;
    struct stat info;
    for (const std::string& name : {typed, Cp437ToUtf8(typed)}) {
        if (disk::LinkStat(JoinHostPath(hostDir, name).c_str(), &info).Ok()) {
            *hostName = name;
            return true;
        }
        if (!HasBytesBeyondAscii(typed)) break;
    }
    return false;
}

}  // namespace

// The host name in `hostDir` that `component` stands for: the name as typed
// (`typed`, empty when not known), else the exact name, else what a read of
// the directory found before, else one read of the directory, where a name
// in another letter case comes before the DOS names, which a large
// directory makes slowly.
int FindComponent(const std::string& hostDir, const std::string& component,
                  const std::string& typed, std::string* hostName) {
    if (FindAsTyped(hostDir, typed, component, hostName)) return 0;
    struct stat info;
    int missing = disk::LinkStat(JoinHostPath(hostDir, component).c_str(), &info).error;
    if (missing == 0) {
        *hostName = component;
        return 0;
    }
    if (RecallHostName(hostDir, component, hostName)) return 0;
    // Without letters another case is the same name, which lstat found
    // missing; without DOS name characters no DOS name can be it: "*.*"
    // needs no reading of the directory at all.
    std::string asCp437 = HostNameToCp437(component, nullptr);
    if (missing == ENOENT && !HasAsciiLetter(component) && !CouldBeDosName(component) &&
        !CouldBeDosName(asCp437) && !HasBytesBeyondAscii(component) &&
        component.find('_') == std::string::npos)
        return OpenErrorOr(hostDir, ENOENT);
    HostDirectory dir;
    if (int error = ReadHostNames(hostDir, &dir)) return error;
    bool found = FirstMatching(
        dir,
        [&](std::size_t i) { return SameIgnoringCase(HostNameOf(dir, dir.entries[i]), component); },
        hostName);
    if (!found) found = FindByCp437Name(dir, component, hostName);
    if (!found) found = FindByDosName(&dir, component, hostName);
    if (!found) return ENOENT;
    RememberHostName(hostDir, component, *hostName);
    return 0;
}

}  // namespace dos
