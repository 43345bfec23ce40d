// The floor of any long listing: every name read with getdents64 into one
// buffer, then every entry stat-ed on 8 threads taking 256 entries at a
// time, and nothing else. A lister can only come near its time.
//
//   listing_floor <directory>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The kernel's record; the name follows the type byte.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
};
constexpr std::size_t NameAt = sizeof(ino64_t) + sizeof(off64_t) + sizeof(unsigned short) + 1;

constexpr unsigned Threads = 8;
constexpr std::size_t Run = 256;

// Every name's offset into one growing buffer of directory records.
bool ReadAll(int fd, std::vector<char>* buffer, std::vector<std::size_t>* names) {
    constexpr std::size_t Read = 256 * 1024;
    std::size_t used = 0;
    for (;;) {
        buffer->resize(used + Read);
        long got = syscall(SYS_getdents64, fd, buffer->data() + used, Read);
        if (got < 0) return false;
        if (got == 0) break;
        for (std::size_t at = used; at < used + static_cast<std::size_t>(got);) {
            auto* entry = reinterpret_cast<LinuxDirent64*>(buffer->data() + at);
            names->push_back(at + NameAt);
            at += entry->d_reclen;
        }
        used += static_cast<std::size_t>(got);
    }
    buffer->resize(used);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: listing_floor DIRECTORY\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY | O_DIRECTORY);
    std::vector<char> buffer;
    std::vector<std::size_t> names;
    if (fd < 0 || !ReadAll(fd, &buffer, &names)) {
        std::perror(argv[1]);
        return 1;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<long long> bytes{0};
    auto work = [&] {
        long long sum = 0;
        for (std::size_t first; (first = next.fetch_add(Run)) < names.size();) {
            std::size_t last = std::min(first + Run, names.size());
            for (std::size_t k = first; k < last; ++k) {
                struct stat info;
                if (fstatat(fd, buffer.data() + names[k], &info, AT_SYMLINK_NOFOLLOW) == 0)
                    sum += info.st_size;
            }
        }
        bytes += sum;
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < Threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    std::printf("%zu entries, %lld bytes\n", names.size(), bytes.load());
    close(fd);
    return 0;
}
