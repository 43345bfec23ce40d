// The lister's own file as the configuration tool opens it: which host file
// that is, and the DOS rules for opening it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace dos {

// A stream closed when it goes out of scope, on every path out. A caller
// that must know whether the close succeeded (a file written) closes it
// itself: std::fclose(file.release()).
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// What was opened or refused, for a message that names the host file.
struct ToolFileNote {
    std::string hostPath;  // the file opened, or the one that was refused
    std::string openPath;  // the same file as the process opens it
    std::string reason;    // why it was refused; empty when it was opened
    int error = 0;         // the system's errno value for the refusal, if any
};

// Opens the lister's file as DOS opens "kova.exe" in the current directory,
// `mode` "rb" or "r+b". A Linux lister has no ".exe", so "kova" follows, and
// when the current directory holds neither, the "kova" that stands beside
// the running program, so an installed pair works from any directory. The
// first name that exists is the lister's file: one that is not a regular
// file is refused (a FIFO or a device would hang the tool) without trying
// the next. As on DOS, a read-only file does not open for update. Empty
// when nothing was opened; `note` says which file and why.
File OpenListerFile(const char* mode, ToolFileNote* note);

// The same, looking in `currentDir` ("" for the current directory) and then
// in `programDir` (the running program's directory; "" for nowhere).
File OpenListerFileIn(const std::string& currentDir, const std::string& programDir,
                      const char* mode, ToolFileNote* note);

// The directory that holds the running program's executable; "" when the
// host does not say.
std::string ProgramDir();

}  // namespace dos
