// Lists one large directory with kova and with `ls -l`, side by side in one
// run, and prints the ratios of their wall times and peak memory.
//
//   listing_bench [entries] [rounds] [directory]
//
// The directory is made (once) with a mix of 8.3 names and long names that
// need aliases, and sizes that vary. Both programs run detached from any
// terminal with standard output to /dev/null, the way a redirected listing
// runs.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Measure {
    double seconds;
    long peakKiB;
};

bool MakeDirectory(const std::string& dir, int entries) {
    std::string stamp = dir + "/.complete-" + std::to_string(entries);
    if (access(stamp.c_str(), F_OK) == 0) return true;
    mkdir(dir.c_str(), 0755);
    for (int i = 0; i < entries; ++i) {
        char name[64];
        if (i % 2 == 0) {
            std::snprintf(name, sizeof name, "/F%07d.DAT", i);
        } else {
            std::snprintf(name, sizeof name, "/a rather long file name %d.text", i);
        }
        int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return false;
        if (ftruncate(fd, (i % 1000) * 37) != 0) return false;
        close(fd);
    }
    int fd = open(stamp.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) close(fd);
    return true;
}

Measure Run(const std::vector<std::string>& command, const std::string& cwd) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        std::vector<char*> argv;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", command[0].c_str(), status);
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

Measure Median(std::vector<Measure> runs) {
    std::vector<double> times;
    std::vector<long> peaks;
    for (const auto& m : runs) {
        times.push_back(m.seconds);
        peaks.push_back(m.peakKiB);
    }
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    return {times[times.size() / 2], peaks[peaks.size() / 2]};
}

// Both programs run on the CPU the benchmark starts on: on a shared machine
// the CPUs can run at different speeds, and a ratio taken across two of them
// measures the machine, not the programs.
void StayOnOneCpu() {
    int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
}

}  // namespace

int main(int argc, char** argv) {
    int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string dir = argc > 3 ? argv[3] : "/tmp/korvala-bench-" + std::to_string(entries);
    if (!MakeDirectory(dir, entries)) {
        std::perror("making the directory");
        return 1;
    }
    StayOnOneCpu();
    const std::vector<std::string> kova = {KOVA_BINARY, "/t", "/p"};
    const std::vector<std::string> ls = {"ls", "-l"};
    std::vector<Measure> kovaRuns, lsRuns;
    Run(kova, dir);  // warm the directory cache for both
    for (int round = 0; round < rounds; ++round) {
        kovaRuns.push_back(Run(kova, dir));
        lsRuns.push_back(Run(ls, dir));
    }
    Measure k = Median(kovaRuns), l = Median(lsRuns);
    std::printf("%d entries, median of %d rounds\n", entries, rounds);
    std::printf("  kova /t /p : %8.3f s  %8ld KiB peak\n", k.seconds, k.peakKiB);
    std::printf("  ls -l      : %8.3f s  %8ld KiB peak\n", l.seconds, l.peakKiB);
    std::printf("  ratio kova/ls: time %.2f, peak memory %.2f\n", k.seconds / l.seconds,
                static_cast<double>(k.peakKiB) / static_cast<double>(l.peakKiB));
    return 0;
}
