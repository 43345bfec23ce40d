// How a host operation ended: done, or the errno value that says why not.
// One style for every write, mode change, open, directory read and stat, in
// the console and the file system alike, so a caller never has to remember
// which of -1, 0, false or errno means failure.
#pragma once

#include <cerrno>

namespace host {

struct Status {
    int error = 0;  // 0: done
    bool Ok() const { return error == 0; }
};

inline constexpr Status Done{};

// The failure the last system call left in errno.
inline Status Failed() {
    return Status{errno != 0 ? errno : EIO};
}

}  // namespace host
