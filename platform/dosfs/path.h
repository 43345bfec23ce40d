// DOS paths resolved to host paths against the virtual current directory
// (path.cpp).
#pragma once

#include <string>

namespace dos {

struct ResolvedPath {
    int error;               // 0 when the whole path was found, else an errno
    std::string hostPath;    // the host entry named, when found
    std::string nearestDir;  // the deepest directory reached on the way
    std::string failedPath;  // when not found: where it failed, in UTF-8 (see SearchedHostDir)
};

// Resolves a DOS path (optional drive, "\" or "/", ".", "..") against the
// virtual current directory. Each component is found by its exact host name,
// else case-insensitively (also in its code page 437 form), else by its DOS
// name. ENODEV for another drive.
ResolvedPath ResolveDosPath(const char* dosPath);

}  // namespace dos
