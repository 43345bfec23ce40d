// Host paths as the file-system services build and test them (hostpath.cpp).
#pragma once

#include <string>

namespace dos {

// "dir/name" with exactly one slash between.
std::string JoinHostPath(const std::string& dir, const std::string& name);

// Whether a host path names a directory, following links.
bool IsHostDirectory(const std::string& hostPath);

}  // namespace dos
