// One typed component of a DOS path found in a host directory
// (component.cpp).
#pragma once

#include <string>

namespace dos {

// The host name in `hostDir` that `component` stands for: the name as typed
// (`typed`, empty when not known), else the exact name, else what a read of
// the directory found before, else one read of the directory, where a name
// in another letter case comes before the DOS names, which a large
// directory makes slowly. 0, ENOENT, or the errno that stopped the search.
int FindComponent(const std::string& hostDir, const std::string& component,
                  const std::string& typed, std::string* hostName);

}  // namespace dos
