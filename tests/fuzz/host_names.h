// Host names read from a fuzz input: split at "/" or a NUL byte, neither of
// which a host name can hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// The names in `bytes`, in order, without empty ones, "." and "..", names
// longer than `maxLength`, and any after the first `maxCount`.
inline std::vector<std::string> HostNamesIn(std::string_view bytes, std::size_t maxLength,
                                            std::size_t maxCount) {
    std::vector<std::string> names;
    std::string name;
    auto take = [&] {
        if (!name.empty() && name != "." && name != ".." && name.size() <= maxLength &&
            names.size() < maxCount)
            names.push_back(name);
        name.clear();
    };
    for (char c : bytes) {
        if (c == '/' || c == '\0')
            take();
        else
            name += c;
    }
    take();
    return names;
}

}  // namespace fuzzing
