// C:'s current directory, kept here: the process's own working directory is
// never changed. Also the path as the user typed it, which lookups try
// first.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/hostpath.h"
#include "platform/dosfs/lookup_memory.h"
#include "platform/dosfs/path.h"
#include "platform/dosfs/path_state.h"
#include "platform/dosfs/path_text.h"

namespace dos {

PathState& Paths() {
    static PathState state;
    return state;
}

namespace {

CurrentDir& Cwd() {
    return Paths().cwd;
}

// The current directory taken from `hostPath`: absolute, or relative to the
// process's working directory.
void TakeHostCurrentDir(const std::string& hostPath) {
    Cwd() = CurrentDir{true, "", 0};
    if (!hostPath.empty() && hostPath[0] == '/') {
        Cwd().hostPath = NormalizeHostPath(hostPath);
        return;
    }
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) {
        // ERANGE here means longer than any host path, not a small buffer.
        Cwd().error = errno == ERANGE ? ENAMETOOLONG : errno;
        return;
    }
    Cwd().hostPath = NormalizeHostPath(std::string(buffer) + "/" + hostPath);
}

}  // namespace

void SetHostCurrentDir(const std::string& hostPath) {
    // A current directory set from outside starts a new run of lookups.
    ForgetLookups();
    Paths().typedPath.clear();
    TakeHostCurrentDir(hostPath);
}

// Asked when first needed, which may be after the typed path was kept: the
// run of lookups goes on.
std::string HostCurrentDir() {
    if (!Cwd().asked) TakeHostCurrentDir(".");
    return Cwd().hostPath;
}

int HostCurrentDirError() {
    if (!Cwd().asked) TakeHostCurrentDir(".");
    return Cwd().error;
}

void KeepTypedPath(const char* path) {
    Paths().typedPath = path ? path : "";
}

int chdir(const char* path) {
    ResolvedPath resolved = ResolveDosPath(path);
    if (resolved.error != 0 || !IsHostDirectory(resolved.hostPath)) return -1;
    Cwd() = CurrentDir{true, resolved.hostPath, 0};
    return 0;
}

}  // namespace dos
