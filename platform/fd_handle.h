// A file descriptor the platform opened and owns: closed when its handle
// goes, on every path, an exception's included.
#pragma once

#include <unistd.h>

#include <utility>

namespace host {

class FdHandle {
  public:
    FdHandle() = default;
    explicit FdHandle(int fd) : fd_(fd) {}
    FdHandle(const FdHandle&) = delete;
    FdHandle& operator=(const FdHandle&) = delete;
    FdHandle(FdHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FdHandle& operator=(FdHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~FdHandle() { Reset(); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it, to a new owner.
    [[nodiscard]] int Disown() { return std::exchange(fd_, -1); }
    // Closes what it held and takes `fd` instead.
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

}  // namespace host
