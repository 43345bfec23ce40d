// The state of DOS path resolution in one object: C:'s current directory,
// what earlier lookups found and the path as the user typed it. Each part
// belongs to the file named beside it, the only one that changes it.
#pragma once

#include <map>
#include <string>

namespace dos {

// current_dir.cpp: C:'s current directory, the process's working directory
// until a chdir. Asked of the host once, when first needed. When the host
// cannot give it (the directory was deleted, or its path is longer than
// host paths may be) the error is kept, and the directory stays unknown:
// never the root.
struct CurrentDir {
    bool asked = false;
    std::string hostPath;
    int error = 0;
};

// lookup_memory.cpp: what reads of directories found (see there).
struct LookupMemory {
    std::map<std::string, std::string> hostNames;  // dir \0 NAME -> host name
    std::map<std::string, std::string> dosNames;   // dir \0 host name -> DOS name
};

struct PathState {
    CurrentDir cwd;
    LookupMemory remembered;
    // current_dir.cpp: the path the lister had before it upper-cased it, as
    // typed: a component being resolved that differs from its counterpart
    // there only in letter case is looked for first as it stood there. Most
    // Linux names are not in capitals, and finding one by its upper-cased
    // form reads its directory.
    std::string typedPath;
};

PathState& Paths();

}  // namespace dos
