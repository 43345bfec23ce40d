// The lister from start to end: options, path resolution, the disk query, reading the entries with
// their progress counter, the listing and the finish.
#include "lister/kova.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/cp437.h"
#include "lister/colortable.h"
#include "lister/entrylist.h"
#include "lister/globals.h"
#include "lister/hints.h"
#include "lister/listing.h"
#include "lister/options.h"
#include "platform/console/clock.h"
#include "platform/console/console.h"
#include "platform/console/program.h"
#include "platform/dosfs/dosfs.h"

namespace {

constexpr int HostPathSize = 4096;

bool EndsWith(char c) {
    size_t length = std::strlen(Path);
    return length > 0 && Path[length - 1] == c;
}

void Append(const char* text) {
    if (std::strlen(Path) + std::strlen(text) >= sizeof Path) PathTooLong();
    std::strcat(Path, text);
}

void AppendWildcard() {
    Append(EndsWith('\\') ? "*.*" : "\\*.*");
}

// A drive that exists but whose directory does not fit in Path must not fall
// back to the drive's root: that would list the wrong directory.
void TakeDriveDirectory() {
    if (dos::getdrivedir(Drive + 1, Path, sizeof Path) == 0) return;
    char probe[HostPathSize];
    if (dos::getdrivedir(Drive + 1, probe, sizeof probe) == 0) PathTooLong();
}

// When Path names a directory it becomes that directory's full path. The
// current directory is put back afterwards; it is saved in a buffer that any
// host path fits, so the way back is never lost.
void TestForDirectory() {
    char saved[HostPathSize];
    if (dos::getdrivedir(Drive + 1, saved, sizeof saved) != 0) return;
    if (dos::chdir(Path) != 0) return;
    bool fits = dos::getdrivedir(Drive + 1, Path, sizeof Path) == 0;
    dos::chdir(saved);
    if (!fits) PathTooLong();
    AppendWildcard();
}

// A current directory the host cannot give (deleted, or too long for host
// paths) is reported; listing the root instead would show the wrong files.
void CheckCurrentDirectory() {
    char probe[HostPathSize];
    if (Drive != dos::getdisk() || dos::getdrivedir(0, probe, sizeof probe) == 0 || errno == ERANGE)
        return;
    dos::HostMessage("cannot find the current directory: %s", std::strerror(errno));
    dos::ProgramExit(1);
}

// Path in the letters it was typed in, where it still begins with the typed
// path: a directory it lacks is then named as the user wrote it.
std::string InTypedLetters() {
    std::size_t typed = std::strlen(TypedPath);
    if (typed == 0 || std::strlen(Path) < typed) return Path;
    for (std::size_t i = 0; i < typed; ++i)
        if (dos::UpperDos(TypedPath[i]) != dos::UpperDos(Path[i])) return Path;
    return TypedPath + std::string(Path + typed);
}

// A directory to be searched that is missing or cannot be read is "could
// not look", not "nothing there": the listing still says "No Files Found.",
// and the program ends with status 1, so that a script can tell the two
// apart. A drive that does not exist is DOS's own "nothing there".
int SayWhyUnreadable() {
    int error = dos::LastFindError();
    if (error == ENOMEM) OutOfMemory();
    if (error == 0 || error == ENODEV) return 0;
    std::string where = dos::SearchedHostDir(InTypedLetters().c_str());
    dos::HostMessage("cannot read %s: %s", where.c_str(), std::strerror(error));
    return 1;
}

}  // namespace

void ResolvePath() {
    Drive = static_cast<std::int16_t>(Path[0] != '\0' && Path[1] == ':' ? Path[0] - 'A'
                                                                        : dos::getdisk());
    CheckCurrentDirectory();
    if (Path[0] == '\0') {
        if (dos::getcwd(Path, sizeof Path) == nullptr) PathTooLong();
        AppendWildcard();
    } else if (EndsWith(':')) {
        TakeDriveDirectory();
        AppendWildcard();
    } else if (EndsWith('\\')) {
        Append("*.*");
    } else {
        TestForDirectory();
    }
}

// Clusters above 10000 bytes (16, 32, 64 KB) count as 512, which keeps the
// space-used total near what small files really take there. A drive that
// gave no answer gets 512 too: nothing will be listed, but sizes must still
// round by something.
std::uint16_t ClusterSizeFor(const dos::dfree& space) {
    std::uint64_t cluster = std::uint64_t{space.df_bsec} * space.df_sclus;
    if (space.df_sclus == dos::InvalidDriveSectors || cluster == 0 || cluster > 10000) return 512;
    return static_cast<std::uint16_t>(cluster);
}

void QueryDisk() {
    dos::dfree space{};
    dos::getdfree(Drive + 1, &space, Path);
    ClusterSize = ClusterSizeFor(space);
    bool answered = space.df_sclus != dos::InvalidDriveSectors;
    FreeBytes = answered ? space.df_avail * space.df_bsec * space.df_sclus : 0;
}

namespace {

// The counter in a form the reader can follow: at most about 20 updates a
// second, each sent to the terminal at once, rather than 22 bytes for every
// entry that sat queued until reading had ended. It counts the entries the
// search examines while it starts, then the records read; it never goes
// back, and the last count, the true one, is always written.
class ProgressCounter {
  public:
    void Count(std::int64_t count) {
        if (count <= shown_) return;
        long long now = host::NowMillis();
        if (shown_ > 0 && now - shownAt_ < IntervalMillis) return;
        shownAt_ = now;
        Show(count);
    }
    void Finished() {
        if (shown_ != FileCount) Show(FileCount);
    }

  private:
    static constexpr long long IntervalMillis = 50;
    void Show(std::int64_t count) {
        shown_ = count;
        dos::cprintf("\rReading Files (%lld)", static_cast<long long>(count));
        dos::FlushConsole();
    }
    std::int64_t shown_ = 0;
    long long shownAt_ = 0;
};

void CountExamined(long examined, void* counter) {
    static_cast<ProgressCounter*>(counter)->Count(examined);
}

// The search reports to the counter for as long as it exists, however the
// search ends.
class ExaminedReported {
  public:
    explicit ExaminedReported(ProgressCounter* counter) {
        dos::SetFindProgress(CountExamined, counter);
    }
    ~ExaminedReported() { dos::SetFindProgress(nullptr, nullptr); }
    ExaminedReported(const ExaminedReported&) = delete;
    ExaminedReported& operator=(const ExaminedReported&) = delete;
};

}  // namespace

namespace {

int ReadAllEntries() {
    dos::ffblk found{};
    ProgressCounter counter;
    int status;
    // Only one column has room for the host names.
    dos::SetFindLongNames(Columns == 1);
    {
        ExaminedReported reported(&counter);
        status = dos::findfirst(Path, &found, dos::FA_LISTING);
    }
    int exitStatus = status != 0 ? SayWhyUnreadable() : 0;
    // Records come far faster than the counter may change, so it looks at
    // the clock once every few hundred of them, from the first on, rather
    // than for each.
    constexpr std::int64_t RecordsPerLook = 256;
    while (status == 0) {
        AddEntry(&found);
        status = dos::findnext(&found);
        if (FileCount % RecordsPerLook == 1) counter.Count(FileCount);
    }
    counter.Finished();
    dos::cputs("\r");
    SortEntryList();
    return exitStatus;
}

}  // namespace

// Memory that runs out while the entries are read, wherever it does, ends
// the program as the list's own does.
int ReadEntries() {
    try {
        return ReadAllEntries();
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
}

int KovaMain(int argc, char** argv) {
    dos::text_info start{};
    dos::gettextinfo(&start);
    SetScreenRows(start.screenheight);
    LoadExtTable();
    Path[0] = '\0';
    if (ReadOptions(argc, argv) == 1) return 0;
    // The host looks each component up first as the user typed it, then as
    // the host named it once the path is resolved: most Linux names are not
    // in capitals, and the upper-cased form alone would read whole
    // directories to find them.
    dos::KeepTypedPath(TypedPath);
    ResolvePath();
    QueryDisk();
    dos::KeepTypedPath(InTypedLetters().c_str());
    UpperCase(Path);
    int status = ReadEntries();
    ShowListing();
    if (ListHead == nullptr) HintDashArgument();
    dos::textattr(start.attribute);
    dos::textcolor(7);
    dos::puts_stdout("\n");
    dos::clreol();
    return status;
}
