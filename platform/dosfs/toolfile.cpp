// Opening the lister's file for the configuration tool: the names it goes by
// on a Linux host, and the checks that keep the tool from hanging on a FIFO
// or a device and from patching a file that DOS would call read-only.
#include "platform/dosfs/toolfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/hostpath.h"

namespace dos {
namespace {

struct Candidate {
    std::string openPath;   // as opened: relative in the current directory
    std::string shownPath;  // as named in messages: absolute where known
};

// Names in the current directory are opened as they are, so that a
// directory that was removed or moved under the tool still behaves like
// DOS; the message names them in full where the host can say where that is.
std::string ShownInCurrentDir(const char* name) {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return name;
    return JoinHostPath(buffer, name);
}

Candidate InDir(const std::string& dir, const char* name) {
    if (dir.empty()) return {name, ShownInCurrentDir(name)};
    return {JoinHostPath(dir, name), JoinHostPath(dir, name)};
}

std::vector<Candidate> Candidates(const std::string& currentDir, const std::string& programDir) {
    std::vector<Candidate> names = {InDir(currentDir, "kova.exe"), InDir(currentDir, "kova")};
    if (!programDir.empty()) names.push_back(InDir(programDir, "kova"));
    return names;
}

File Refuse(ToolFileNote* note, const Candidate& name, const std::string& reason, int error = 0) {
    note->hostPath = name.shownPath;
    note->openPath = name.openPath;
    note->reason = reason;
    note->error = error;
    return nullptr;
}

File RefuseForError(ToolFileNote* note, const Candidate& name, int error) {
    return Refuse(note, name, std::strerror(error), error);
}

File RefuseMissing(ToolFileNote* note, const std::vector<Candidate>& names) {
    std::string reason = "not found";
    for (size_t k = 1; k < names.size(); ++k) reason += ", nor " + names[k].shownPath;
    return Refuse(note, names[0], reason);
}

bool ForUpdate(const char* mode) {
    return std::strchr(mode, '+') != nullptr;
}

// A file whose owner may not write it carries the read-only attribute, and
// DOS refuses to open such a file for writing, even to a user (root) whom
// the host would let write it.
bool ReadOnly(const struct stat& info) {
    return (info.st_mode & S_IWUSR) == 0;
}

// The open itself never waits: the name may have been swapped for a FIFO
// since it was examined, and what was opened is examined again.
File OpenRegularFile(const Candidate& name, const char* mode, ToolFileNote* note) {
    int flags = (ForUpdate(mode) ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    host::FdHandle fd(::open(name.openPath.c_str(), flags));
    if (fd.Get() < 0) return RefuseForError(note, name, errno);
    struct stat opened {};
    if (!disk::StatOpen(fd.Get(), &opened).Ok() || !S_ISREG(opened.st_mode))
        return Refuse(note, name, "not a regular file");
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    File file(::fdopen(fd.Get(), mode));
    if (!file) return RefuseForError(note, name, errno);
    (void)fd.Disown();  // the stream owns it now
    note->hostPath = name.shownPath;
    note->openPath = name.openPath;
    note->reason.clear();
    note->error = 0;
    return file;
}

File OpenExisting(const Candidate& name, const struct stat& info, const char* mode,
                  ToolFileNote* note) {
    if (!S_ISREG(info.st_mode)) return Refuse(note, name, "not a regular file");
    if (ForUpdate(mode) && ReadOnly(info))
        return Refuse(note, name, "read-only (its owner may not write it)");
    return OpenRegularFile(name, mode, note);
}

}  // namespace

File OpenListerFileIn(const std::string& currentDir, const std::string& programDir,
                      const char* mode, ToolFileNote* note) {
    const std::vector<Candidate> names = Candidates(currentDir, programDir);
    for (const Candidate& name : names) {
        struct stat info {};
        int error = disk::Stat(name.openPath.c_str(), &info).error;
        if (error == 0) return OpenExisting(name, info, mode, note);
        // Only a name that is not there passes on to the next; any other
        // failure is the first name's and is reported as such.
        if (error != ENOENT && error != ENOTDIR) return RefuseForError(note, name, error);
    }
    return RefuseMissing(note, names);
}

std::string ProgramDir() {
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

File OpenListerFile(const char* mode, ToolFileNote* note) {
    return OpenListerFileIn("", ProgramDir(), mode, note);
}

}  // namespace dos
