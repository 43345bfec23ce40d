// DOS paths on the host: drive C: is "/", its current directory is kept here
// (the process's own working directory is never changed), and each typed
// component is looked up by host name, then case-insensitively, then by its
// DOS name.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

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
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// 0 for a directory, ENOTDIR for anything else, or why it could not be seen.
int DirectoryError(const std::string& hostPath) {
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0) return errno;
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
    return std::any_of(text.begin(), text.end(),
                       IsAsciiLetter);
}

// Why `hostDir` cannot be read, else `otherwise`: a search that needs no
// names still fails as one that reads them would.
int OpenErrorOr(const std::string& hostDir, int otherwise) {
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return errno;
    closedir(dir);
    return otherwise;
}

// The typed text may be a DOS name as given out (CP437 bytes) or typed on a
// UTF-8 terminal: both are tried.
int FindByDosName(const std::string& hostDir, const std::string& component, std::string* hostName) {
    std::string asCp437 = HostNameToCp437(component, nullptr);
    if (!CouldBeDosName(component) && !CouldBeDosName(asCp437)) return OpenErrorOr(hostDir, ENOENT);
    HostDirectory dir;
    if (int error = ReadHostDirectory(hostDir, &dir)) return error;
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
        const char* dosName = dir.dosNames[i].text;
        if (SameDosName(dosName, component) || SameDosName(dosName, asCp437)) {
            *hostName = HostNameOf(dir, dir.entries[i]);
            return 0;
        }
    }
    // Cut to 8.3 as DOS cuts a name: "abcdefghij" finds ABCDEFGH.
    if (HasWildcard(component)) return ENOENT;
    Template cut = TemplateOf(CouldBeDosName(asCp437) ? asCp437 : component);
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
        if (TemplateMatches(cut, TemplateOf(dir.dosNames[i].text))) {
            *hostName = HostNameOf(dir, dir.entries[i]);
            return 0;
        }
    }
    return ENOENT;
}

// The host name in `hostDir` that `component` stands for. The DOS names of
// the directory are made only when neither the exact host name nor one in
// another letter case is there: a large directory makes them slowly.
int FindComponent(const std::string& hostDir, const std::string& component, std::string* hostName) {
    struct stat info;
    if (lstat(JoinHostPath(hostDir, component).c_str(), &info) == 0) {
        *hostName = component;
        return 0;
    }
    // Without letters another case is the same name, which lstat found
    // missing: "*.*" needs no reading of the directory at all.
    if (errno != ENOENT || HasAsciiLetter(component)) {
        int error = FindHostNameIgnoringCase(hostDir, component, hostName);
        if (error != ENOENT) return error;
    }
    return FindByDosName(hostDir, component, hostName);
}

// The DOS name of one component of a host path, as its directory gives it.
std::string DosNameInDirectory(const std::string& parentDir, const std::string& hostName) {
    bool lossy = false;
    std::string cp437 = HostNameToCp437(hostName, &lossy);
    if (!lossy && IsKeptDosName(cp437)) return cp437;
    HostDirectory dir;
    ReadHostDirectory(parentDir, &dir);
    for (std::size_t i = 0; i < dir.entries.size(); ++i)
        if (HostNameOf(dir, dir.entries[i]) == hostName) return dir.dosNames[i].text;
    // Gone from its directory meanwhile: named as if it stood alone.
    return DosNamesFor({hostName}).front();
}

}  // namespace

ResolvedPath ResolveDosPath(const char* dosPath) {
    std::string_view path = dosPath ? dosPath : "";
    ResolvedPath result{0, "", HostCurrentDir()};
    int cwdError = HostCurrentDirError();
    if (path.size() >= 2 && path[1] == ':') {
        if (UpperAscii(path[0]) != 'C') {
            result.error = ENOENT;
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
    std::vector<std::string> parts = SplitComponents(path, IsSeparator);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if ((result.error = DirectoryError(current)) != 0) return result;
        result.nearestDir = current;
        if (parts[i] == ".") continue;
        if (parts[i] == "..") {
            current = HostParent(current);
            continue;
        }
        std::string hostName;
        if ((result.error = FindComponent(current, parts[i], &hostName)) != 0) return result;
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

void SetHostCurrentDir(const std::string& hostPath) {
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

std::string HostCurrentDir() {
    if (!VirtualCwd.asked) SetHostCurrentDir(".");
    return VirtualCwd.hostPath;
}

int HostCurrentDirError() {
    if (!VirtualCwd.asked) SetHostCurrentDir(".");
    return VirtualCwd.error;
}

int chdir(const char* path) {
    ResolvedPath resolved = ResolveDosPath(path);
    if (resolved.error != 0 || !IsHostDirectory(resolved.hostPath)) return -1;
    VirtualCwd = CurrentDir{true, resolved.hostPath, 0};
    return 0;
}

}  // namespace dos
