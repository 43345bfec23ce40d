// Paths as text: components, and "." and ".." resolved in the text.
#include "platform/dosfs/path_text.h"

#include "platform/dosfs/hostpath.h"

namespace dos {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsHostSeparator(char c) {
    return c == '/';
}

// Runs of separators, and separators at either end, give no empty component: "\A\\B\" splits into
// {"A", "B"}.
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

std::vector<std::string> WithoutDots(const std::vector<std::string>& parts) {
    std::vector<std::string> kept;
    for (const std::string& part : parts) {
        if (part == ".") continue;
        // A ".." takes back the last kept name, but never an earlier ".."; leading ones stay for
        // the caller to climb. {"..", "A", "..", ".."} keeps "..", adds and drops "A", then keeps
        // the second "..", giving {"..", ".."}.
        if (part == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else
            kept.push_back(part);
    }
    return kept;
}

std::string HostParent(const std::string& hostDir) {
    std::size_t slash = hostDir.rfind('/');
    // "/usr" has its only slash at the front, so its parent is "/".
    if (slash == std::string::npos || slash == 0) return "/";
    return hostDir.substr(0, slash);
}

std::string NormalizeHostPath(const std::string& absolutePath) {
    std::string normal = "/";
    for (const std::string& part : SplitComponents(absolutePath, IsHostSeparator)) {
        if (part == ".") continue;
        // Built up from "/", so a ".." past the root stays at the root through HostParent.
        normal = part == ".." ? HostParent(normal) : JoinHostPath(normal, part);
    }
    return normal;
}

}  // namespace dos
