// Lists directories with kova and with `ls -l`, side by side in one run, and
// prints the ratios of their wall times and peak memory.
//
//   listing_bench large <kova> <entries> <rounds>   one large directory
//   listing_bench small <kova> <rounds>             small directories: a
//       20-file subdirectory of the 100,000-entry directory, named plainly
//       and with a blank, listed from inside and typed from the parent, and
//       a 20-file directory alone (start-up)
//   listing_bench aliases <kova> <rounds>           150,000 names over 1,000
//       alias bases against as many on one base, kova alone
//   listing_bench slow <kova> <entries> <rounds> <library>   as large, with
//       <library> preloaded into both programs (it slows every stat)
//   listing_bench floor <floor> <rounds> <kova>...  each kova against the
//       floor program (names read, entries stat-ed, nothing else): 100,000
//       mixed entries, a million names on one alias base, a million 8.3
//       names; several builds of kova alternate in the same rounds
//   listing_bench make <entries>                    only makes the directory
//
// The large directories are made once, with a mix of 8.3 names and long
// names that need aliases, and sizes that vary. Both programs run detached
// from any terminal with standard output to /dev/null, the way a redirected
// listing runs, in alternating rounds; the medians are compared.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Measure {
    double seconds;
    long peakKiB;
};

bool MakeFile(const std::string& path, off_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    bool sized = ftruncate(fd, size) == 0;
    close(fd);
    return sized;
}

std::string LargeDirectory(int entries) {
    return "/tmp/korvala-bench-" + std::to_string(entries);
}

bool MakeLargeDirectory(const std::string& dir, int entries) {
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
        if (!MakeFile(dir + name, (i % 1000) * 37)) return false;
    }
    return MakeFile(stamp, 0);
}

bool MakeSmallDirectory(const std::string& dir) {
    mkdir(dir.c_str(), 0755);
    for (int i = 0; i < 20; ++i) {
        std::string name = i % 2 == 0 ? "FILE" + std::to_string(i) + ".TXT"
                                      : "a long name " + std::to_string(i) + ".text";
        if (!MakeFile(dir + "/" + name, i * 100)) return false;
    }
    return true;
}

// A library preloaded into both programs, empty for none.
std::string Preload;

Measure Run(const std::vector<std::string>& command, const std::string& cwd) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (!Preload.empty()) setenv("LD_PRELOAD", Preload.c_str(), 1);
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
        std::fprintf(stderr, "%s failed in %s (status %d)\n", command[0].c_str(), cwd.c_str(),
                     status);
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

Measure Median(const std::vector<Measure>& runs) {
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

struct Pair {
    Measure kova;
    Measure ls;
};

// Alternating rounds, so that a change in the machine's load meets both.
// No CPU is pinned: the find service may stat on several cores, which is
// part of what is measured.
Pair Compare(const std::string& kova, const std::string& cwd, int rounds,
             const std::string& typed = "", const std::string& option = "") {
    std::vector<std::string> lister = {kova, "/t", "/p"};
    if (!option.empty()) lister.push_back(option);
    std::vector<std::string> ls = {"ls", "-l"};
    if (!typed.empty()) {
        lister.push_back(typed);
        ls.push_back(typed);
    }
    Run(lister, cwd);  // warm the caches for both
    Run(ls, cwd);
    std::vector<Measure> kovaRuns, lsRuns;
    for (int round = 0; round < rounds; ++round) {
        kovaRuns.push_back(Run(lister, cwd));
        lsRuns.push_back(Run(ls, cwd));
    }
    return {Median(kovaRuns), Median(lsRuns)};
}

void PrintRow(const char* label, const Pair& p, bool memory) {
    std::printf("%-44s kova %8.4f s  ls -l %8.4f s  ratio %5.2f", label, p.kova.seconds,
                p.ls.seconds, p.kova.seconds / p.ls.seconds);
    if (memory)
        std::printf("   peak %ld / %ld KiB  ratio %4.2f", p.kova.peakKiB, p.ls.peakKiB,
                    static_cast<double>(p.kova.peakKiB) / static_cast<double>(p.ls.peakKiB));
    std::printf("\n");
}

int Large(const std::string& kova, int entries, int rounds) {
    std::string dir = LargeDirectory(entries);
    if (!MakeLargeDirectory(dir, entries)) {
        std::perror("making the directory");
        return 1;
    }
    std::string label = std::to_string(entries) + " entries, wall (and memory)";
    PrintRow(label.c_str(), Compare(kova, dir, rounds), true);
    // One column keeps and shows each alias's host name, which no other
    // listing pays for.
    label = std::to_string(entries) + " entries in one column (/1)";
    PrintRow(label.c_str(), Compare(kova, dir, rounds, "", "/1"), true);
    return 0;
}

int Small(const std::string& kova, int rounds) {
    std::string parent = LargeDirectory(100000);
    if (!MakeLargeDirectory(parent, 100000)) {
        std::perror("making the directory");
        return 1;
    }
    const std::string plain = parent + "/subdir", blank = parent + "/Sub Folder";
    const std::string alone = "/tmp/korvala-bench-20";
    for (const std::string& dir : {plain, blank, alone}) {
        if (!MakeSmallDirectory(dir)) {
            std::perror("making a small directory");
            return 1;
        }
    }
    PrintRow("20 files in a 100,000-entry parent, subdir", Compare(kova, plain, rounds), false);
    PrintRow("20 files in a 100,000-entry parent, Sub Folder", Compare(kova, blank, rounds), false);
    // As Linux users type it, from the parent: the name in its own case.
    PrintRow("typed in the 100,000-entry parent, subdir", Compare(kova, parent, rounds, "subdir"),
             false);
    PrintRow("typed in the 100,000-entry parent, Sub Folder",
             Compare(kova, parent, rounds, "Sub Folder"), false);
    PrintRow("20-file directory (start-up)", Compare(kova, alone, rounds), false);
    return 0;
}

// `count` names made by `name(i)`, once.
template <typename Name>
bool MakeNamedDirectory(const std::string& dir, int count, Name name) {
    std::string stamp = dir + "/.complete-" + std::to_string(count);
    if (access(stamp.c_str(), F_OK) == 0) return true;
    mkdir(dir.c_str(), 0755);
    for (int i = 0; i < count; ++i)
        if (!MakeFile(dir + "/" + name(i), 0)) return false;
    return MakeFile(stamp, 0);
}

Measure MedianRun(const std::vector<std::string>& command, const std::string& cwd, int rounds) {
    Run(command, cwd);
    std::vector<Measure> runs;
    for (int round = 0; round < rounds; ++round) runs.push_back(Run(command, cwd));
    return Median(runs);
}

// Aliases cost what their names do, however many bases share the shortened
// forms: 1,000 bases of 150 names each against 150,000 names on one base.
int Aliases(const std::string& kova, int rounds) {
    constexpr int Names = 150000;
    const std::string bases = "/tmp/korvala-bench-bases", one = "/tmp/korvala-bench-onebase";
    bool made = MakeNamedDirectory(bases, Names,
                                   [](int i) {
                                       char name[32];
                                       std::snprintf(name, sizeof name, "ne%04dxx%04d.txt",
                                                     i % 1000, i / 1000);
                                       return std::string(name);
                                   }) &&
                MakeNamedDirectory(one, Names, [](int i) {
                    char name[32];
                    std::snprintf(name, sizeof name, "onebase%06d.txt", i);
                    return std::string(name);
                });
    if (!made) {
        std::perror("making the directories");
        return 1;
    }
    const std::vector<std::string> lister = {kova, "/t", "/p"};
    Measure many = MedianRun(lister, bases, rounds), single = MedianRun(lister, one, rounds);
    std::printf("%-44s kova %8.4f s  one base %8.4f s  ratio %5.2f\n",
                "150,000 names over 1,000 bases", many.seconds, single.seconds,
                many.seconds / single.seconds);
    return 0;
}

// Each kova's wall time as a ratio to the floor's, all of them alternating
// in every round so that a change in the machine's load meets each alike.
void FloorRow(const char* label, const std::string& dir, const std::string& floor, int rounds,
              const std::vector<std::string>& kovas) {
    std::vector<std::vector<std::string>> commands = {{floor, "."}};
    for (const std::string& kova : kovas) commands.push_back({kova, "/t", "/p"});
    std::vector<std::vector<Measure>> runs(commands.size());
    for (const auto& command : commands) Run(command, dir);  // warm the caches
    for (int round = 0; round < rounds; ++round)
        for (std::size_t c = 0; c < commands.size(); ++c) runs[c].push_back(Run(commands[c], dir));
    Measure floorTime = Median(runs[0]);
    std::printf("%-44s floor %8.4f s\n", label, floorTime.seconds);
    for (std::size_t c = 1; c < commands.size(); ++c) {
        Measure m = Median(runs[c]);
        std::printf("  %-42s kova %8.4f s  ratio %5.2f   peak %ld KiB\n", kovas[c - 1].c_str(),
                    m.seconds, m.seconds / floorTime.seconds, m.peakKiB);
    }
}

std::string NumberedName(const char* format, int i) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

int Floor(const std::string& floor, int rounds, const std::vector<std::string>& kovas) {
    constexpr int Million = 1000000;
    const std::string mixed = LargeDirectory(100000), oneBase = "/tmp/korvala-bench-onebase-1m",
                      short83 = "/tmp/korvala-bench-83-1m";
    bool made =
        MakeLargeDirectory(mixed, 100000) &&
        MakeNamedDirectory(oneBase, Million,
                           [](int i) { return NumberedName("file%07d.txt", i); }) &&
        MakeNamedDirectory(short83, Million, [](int i) { return NumberedName("F%07d.DAT", i); });
    if (!made) {
        std::perror("making the directories");
        return 1;
    }
    FloorRow("100,000 entries (8.3 and long names)", mixed, floor, rounds, kovas);
    FloorRow("1,000,000 names on one alias base", oneBase, floor, rounds, kovas);
    FloorRow("1,000,000 8.3 names", short83, floor, rounds, kovas);
    return 0;
}

// Both programs with every stat slowed by the preloaded library.
int Slow(const std::string& kova, int entries, int rounds, const std::string& library) {
    std::string dir = LargeDirectory(entries);
    if (!MakeLargeDirectory(dir, entries)) {
        std::perror("making the directory");
        return 1;
    }
    Preload = library;
    const char* delay = std::getenv("KORVALA_STAT_DELAY_US");
    std::string label = std::to_string(entries) + " entries, each stat slowed by " +
                        (delay ? delay : "1000") + " us";
    PrintRow(label.c_str(), Compare(kova, dir, rounds), false);
    Preload.clear();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "large") == 0)
        return Large(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "small") == 0) return Small(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "aliases") == 0)
        return Aliases(argv[2], std::atoi(argv[3]));
    if (argc == 6 && std::strcmp(argv[1], "slow") == 0)
        return Slow(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    if (argc >= 5 && std::strcmp(argv[1], "floor") == 0)
        return Floor(argv[2], std::atoi(argv[3]), std::vector<std::string>(argv + 4, argv + argc));
    if (argc == 3 && std::strcmp(argv[1], "make") == 0)
        return MakeLargeDirectory(LargeDirectory(std::atoi(argv[2])), std::atoi(argv[2])) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: listing_bench large KOVA ENTRIES ROUNDS | small KOVA ROUNDS |"
                 " aliases KOVA ROUNDS | slow KOVA ENTRIES ROUNDS LIBRARY |"
                 " floor FLOOR ROUNDS KOVA... | make ENTRIES\n");
    return 2;
}
