// DOS and host paths as text: split into components, "." and ".." taken out
// (path_text.cpp). Nothing here asks the host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

// "\" and "/" in a DOS path; only "/" in a host path.
bool IsSeparator(char c);
bool IsHostSeparator(char c);

// The non-empty components of `path` between separators.
std::vector<std::string> SplitComponents(std::string_view path, bool (*isSeparator)(char));

// "." and ".." go in the text of the path, as DOS resolves them: NOSUCH\..\X
// is X whether NOSUCH exists or not. A ".." with no typed name before it to
// take back climbs from where the path starts.
std::vector<std::string> WithoutDots(const std::vector<std::string>& parts);

// ".." of the root stays the root, as on DOS.
std::string HostParent(const std::string& hostDir);

// An absolute host path without "." and "..", with single slashes.
std::string NormalizeHostPath(const std::string& absolutePath);

}  // namespace dos
