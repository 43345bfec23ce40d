// DOS paths on the host: drive C: is "/", its current directory is kept in
// current_dir.cpp, and each typed component is looked up by the name as
// typed, then by its exact name, and only then in its directory
// (component.cpp).
#include "platform/dosfs/path.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dosfs/component.h"
#include "platform/dosfs/disk.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/hostpath.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/path_state.h"
#include "platform/dosfs/path_text.h"

namespace dos {

namespace {

// 0 for a directory, ENOTDIR for anything else, or why it could not be seen.
int DirectoryError(const std::string& hostPath) {
    struct stat info;
    if (int error = disk::Stat(hostPath.c_str(), &info).error) return error;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// For each of `parts`, its counterpart in the typed path when the two paths
// agree up to it but for letter case; else empty.
std::vector<std::string> TypedFormsOf(const std::vector<std::string>& parts, bool absolute) {
    std::vector<std::string> forms(parts.size());
    std::string_view typed = Paths().typedPath;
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

}  // namespace dos
