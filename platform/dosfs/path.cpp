// DOS paths on the host: drive C: is "/", its current directory is kept here
// (the process's own working directory is never changed), and each typed
// component is looked up by the name as typed, then by its exact name, and
// only then in its directory: case-insensitively, then by its DOS name.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/internal.h"

namespace dos {

namespace {

// C:'s current directory: the process's working directory until a chdir.
// Asked of the host once, when first needed. When the host cannot give it
// (the directory was deleted, or its path is longer than host paths may
// be) the error is kept, and the directory stays unknown: never the root.
struct CurrentDir {
    bool asked = false;
    std::string hostPath;
    int error = 0;
};
CurrentDir VirtualCwd;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> SplitComponents(std::string_view path, bool (*isSeparator)(char)) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (isSeparator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// "." and ".." go in the text of the path, as DOS resolves them: NOSUCH\..\X
// is X whether NOSUCH exists or not. A ".." with no typed name before it to
// take back climbs from where the path starts.
std::vector<std::string> WithoutDots(const std::vector<std::string>& parts) {
    std::vector<std::string> kept;
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (part == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else
            kept.push_back(part);
    }
    return kept;
}

// ".." of the root stays the root, as on DOS.
std::string HostParent(const std::string& hostDir) {
    std::size_t slash = hostDir.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return hostDir.substr(0, slash);
}

std::string NormalizeHostPath(const std::string& absolutePath) {
    std::string normal = "/";
    for (const std::string& part : SplitComponents(absolutePath, [](char c) { return c == '/'; })) {
        if (part == ".") continue;
        normal = part == ".." ? HostParent(normal) : JoinHostPath(normal, part);
    }
    return normal;
}

bool IsHostDirectory(const std::string& hostPath) {
    struct stat info;
    return disk::Stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// 0 for a directory, ENOTDIR for anything else, or why it could not be seen.
int DirectoryError(const std::string& hostPath) {
    struct stat info;
    if (int error = disk::Stat(hostPath.c_str(), &info)) return error;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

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
    disk::Descriptor dir;
    if (int error = disk::OpenDirectory(hostDir.c_str(), &dir)) return error;
    return otherwise;
}

// ---- What lookups found ----
//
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
std::map<std::string, std::string> RememberedHostNames;  // dir \0 NAME -> host name
std::map<std::string, std::string> RememberedDosNames;   // dir \0 host name -> DOS name

// The path the lister had before it upper-cased it, as typed: a component
// being resolved that differs from its counterpart there only in letter
// case is looked for first as it stood there. Most Linux names are not in
// capitals, and finding one by its upper-cased form reads its directory.
std::string TypedPath;

std::string KeyOf(const std::string& dir, std::string_view name) {
    std::string key = dir;
    key += '\0';
    key += name;
    return key;
}

void RememberHostName(const std::string& dir, std::string_view typed, const std::string& hostName) {
    RememberedHostNames[KeyOf(dir, UpperAscii(typed))] = hostName;
}

bool ExistsOnHost(const std::string& dir, const std::string& hostName) {
    struct stat info;
    return disk::LinkStat(JoinHostPath(dir, hostName).c_str(), &info) == 0;
}

bool RecallHostName(const std::string& dir, std::string_view typed, std::string* hostName) {
    auto found = RememberedHostNames.find(KeyOf(dir, UpperAscii(typed)));
    if (found == RememberedHostNames.end()) return false;
    if (!ExistsOnHost(dir, found->second)) {
        RememberedHostNames.erase(found);
        return false;
    }
    *hostName = found->second;
    return true;
}

// ---- Looking a component up ----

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
        if (disk::LinkStat(JoinHostPath(hostDir, name).c_str(), &info) == 0) {
            *hostName = name;
            return true;
        }
        if (!HasBytesBeyondAscii(typed)) break;
    }
    return false;
}

// The host name in `hostDir` that `component` stands for: the name as typed
// (`typed`, empty when not known), else the exact name, else what a read of
// the directory found before, else one read of the directory, where a name
// in another letter case comes before the DOS names, which a large
// directory makes slowly.
int FindComponent(const std::string& hostDir, const std::string& component,
                  const std::string& typed, std::string* hostName) {
    if (FindAsTyped(hostDir, typed, component, hostName)) return 0;
    struct stat info;
    int missing = disk::LinkStat(JoinHostPath(hostDir, component).c_str(), &info);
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

// The DOS name of one component of a host path, as its directory gives it;
// remembered both ways, so that the path given out leads back to it.
std::string DosNameInDirectory(const std::string& parentDir, const std::string& hostName) {
    std::string key = KeyOf(parentDir, hostName);
    auto known = RememberedDosNames.find(key);
    std::string dosName;
    if (known != RememberedDosNames.end()) {
        dosName = known->second;
    } else if (DosNameOfOne(parentDir, hostName, &dosName) != 0) {
        // Gone from its directory meanwhile: named as if it stood alone.
        return DosNamesFor({hostName}).front();
    }
    RememberedDosNames[key] = dosName;
    // An alias leads back to its entry without reading the directory again.
    // A name kept as it is is found by its own text; remembered by its
    // upper-cased form it would outweigh the name that reading the
    // directory picks (aBc for ABC, where Abc is there too).
    if (dosName != HostNameToCp437(hostName, nullptr))
        RememberHostName(parentDir, dosName, hostName);
    return dosName;
}

// For each of `parts`, its counterpart in the typed path when the two paths
// agree up to it but for letter case; else empty.
std::vector<std::string> TypedFormsOf(const std::vector<std::string>& parts, bool absolute) {
    std::vector<std::string> forms(parts.size());
    std::string_view typed = TypedPath;
    if (typed.size() >= 2 && typed[1] == ':') typed.remove_prefix(2);
    if (typed.empty() || absolute != IsSeparator(typed[0])) return forms;
    std::vector<std::string> typedParts = WithoutDots(SplitComponents(typed, IsSeparator));
    for (std::size_t i = 0; i < parts.size() && i < typedParts.size(); ++i) {
        if (!SameDosName(typedParts[i], parts[i])) break;
        forms[i] = typedParts[i];
    }
    return forms;
}

}  // namespace

ResolvedPath ResolveDosPath(const char* dosPath) {
    std::string_view path = dosPath ? dosPath : "";
    ResolvedPath result{0, "", HostCurrentDir(), ""};
    int cwdError = HostCurrentDirError();
    if (path.size() >= 2 && path[1] == ':') {
        if (UpperAscii(path[0]) != 'C') {
            result.error = ENODEV;
            return result;
        }
        path.remove_prefix(2);
    } else if (path.empty()) {
        result.error = ENOENT;
        return result;
    }
    bool absolute = !path.empty() && IsSeparator(path[0]);
    if (!absolute && cwdError != 0) {
        result.error = cwdError;
        return result;
    }
    std::string current = absolute ? "/" : result.nearestDir;
    std::vector<std::string> parts = WithoutDots(SplitComponents(path, IsSeparator));
    std::vector<std::string> typed = TypedFormsOf(parts, absolute);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if ((result.error = DirectoryError(current)) != 0) {
            result.failedPath = current;
            return result;
        }
        result.nearestDir = current;
        if (parts[i] == "..") {
            current = HostParent(current);
            continue;
        }
        std::string hostName;
        if ((result.error = FindComponent(current, parts[i], typed[i], &hostName)) != 0) {
            result.failedPath = JoinHostPath(current, Cp437ToUtf8(parts[i]));
            return result;
        }
        current = JoinHostPath(current, hostName);
    }
    if (IsHostDirectory(current)) result.nearestDir = current;
    result.hostPath = current;
    return result;
}

std::string DosPathOfHostDir(const std::string& hostDir) {
    std::string dosPath = "C:\\";
    std::string parent = "/";
    bool first = true;
    for (const std::string& part : SplitComponents(hostDir, [](char c) { return c == '/'; })) {
        if (!first) dosPath += '\\';
        dosPath += DosNameInDirectory(parent, part);
        parent = JoinHostPath(parent, part);
        first = false;
    }
    return dosPath;
}

namespace {

// The current directory taken from `hostPath`: absolute, or relative to the
// process's working directory.
void TakeHostCurrentDir(const std::string& hostPath) {
    VirtualCwd = CurrentDir{true, "", 0};
    if (!hostPath.empty() && hostPath[0] == '/') {
        VirtualCwd.hostPath = NormalizeHostPath(hostPath);
        return;
    }
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) {
        // ERANGE here means longer than any host path, not a small buffer.
        VirtualCwd.error = errno == ERANGE ? ENAMETOOLONG : errno;
        return;
    }
    VirtualCwd.hostPath = NormalizeHostPath(std::string(buffer) + "/" + hostPath);
}

}  // namespace

void SetHostCurrentDir(const std::string& hostPath) {
    // A current directory set from outside starts a new run of lookups.
    RememberedHostNames.clear();
    RememberedDosNames.clear();
    TypedPath.clear();
    TakeHostCurrentDir(hostPath);
}

// Asked when first needed, which may be after the typed path was kept: the
// run of lookups goes on.
std::string HostCurrentDir() {
    if (!VirtualCwd.asked) TakeHostCurrentDir(".");
    return VirtualCwd.hostPath;
}

int HostCurrentDirError() {
    if (!VirtualCwd.asked) TakeHostCurrentDir(".");
    return VirtualCwd.error;
}

void KeepTypedPath(const char* path) {
    TypedPath = path ? path : "";
}

int chdir(const char* path) {
    ResolvedPath resolved = ResolveDosPath(path);
    if (resolved.error != 0 || !IsHostDirectory(resolved.hostPath)) return -1;
    VirtualCwd = CurrentDir{true, resolved.hostPath, 0};
    return 0;
}

}  // namespace dos
