// The DOS file system on a Linux host: one drive C: rooted at "/", DOS 8.3
// names with stable aliases for host names that are not 8.3, attribute bytes,
// packed times and 64-bit sizes.
#pragma once

#include <cstdint>
#include <string>

namespace dos {

enum : unsigned char {
    FA_RDONLY = 0x01,
    FA_HIDDEN = 0x02,
    FA_SYSTEM = 0x04,
    FA_LABEL = 0x08,
    FA_DIREC = 0x10,
    FA_ARCH = 0x20,
};

// The mask of a directory listing: every kind of entry but the volume label.
constexpr unsigned char FA_LISTING = FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_DIREC | FA_ARCH;

// The find record. The search state lives in the platform; findnext
// continues from ff_search and the state is given back when a search ends.
struct ffblk {
    int ff_search;  // handle of the platform's search state, 0 when none
    unsigned char ff_attrib;
    std::uint16_t ff_ftime;  // DOS packed time
    std::uint16_t ff_fdate;  // DOS packed date
    std::int64_t ff_fsize;   // bytes; 0 for a directory
    char ff_name[13];        // 8.3 name (or the volume label), zero-terminated
    // The host name (UTF-8 as the host has it) when long names are asked
    // for and the entry's DOS name is an alias; empty otherwise.
    char ff_longname[256];
};

// 0 and the first matching entry in *rec, non-zero when none matches.
// Entries without hidden, system or directory bits always match; those with
// them only when the bit is in `mask`. The mask FA_LABEL alone gives only the
// volume label of the file system that holds the pattern's directory.
int findfirst(const char* pattern, ffblk* rec, int mask);
int findnext(ffblk* rec);
// Why the last findfirst that found nothing did so: 0 when the directory was
// read and nothing matched, ENODEV for a drive that does not exist, else an
// errno value of the host's: ENOENT, ENOTDIR, EACCES, or ENOMEM when memory
// ran out while the directory was read.
int LastFindError();

// Whether findfirst keeps each entry's host name for ff_longname. Off by
// default: the names cost memory for every entry while a search lasts, and
// only a listing with room to show them asks.
void SetFindLongNames(bool wanted);

// While findfirst examines a directory's entries, it calls `progress` now
// and then (on its own thread, never on the pool's) with how many it has
// examined so far and `context`, for a counter to show; nullptr, the
// default, for none.
using FindProgress = void (*)(long examined, void* context);
void SetFindProgress(FindProgress progress, void* context);

// The host directory that a search of `pattern` reads, for a message about
// it: as far as the host has it, then the first component it lacks as typed,
// in UTF-8 with control characters shown as their glyphs ("/srv/nothere").
std::string SearchedHostDir(const char* pattern);

struct dfree {
    std::uint64_t df_avail;  // available clusters
    std::uint64_t df_total;  // total clusters
    unsigned df_bsec;        // bytes per sector
    unsigned df_sclus;       // sectors per cluster; InvalidDriveSectors for an invalid drive
};

// What getdfree leaves in df_sclus when the drive does not exist.
constexpr unsigned InvalidDriveSectors = 0xFFFF;

// Free space of `drive` (1 = A, 3 = C). With a DOS path, the file system that
// holds that path (its nearest existing directory) is asked; without, the
// drive's current directory.
void getdfree(int drive, dfree* out, const char* dosPath = nullptr);

// The current drive, 0 = A (always 2, C:).
int getdisk();
// The current directory as "C:\DIR\SUB" (the root "C:\"); nullptr when it
// does not fit in `size` bytes with its zero (errno ERANGE) or the host
// cannot give it (errno says why: ENOENT when it was deleted, ENAMETOOLONG
// when its host path is too long).
char* getcwd(char* buffer, int size);
// The same for `drive` (0 = current, 1 = A); 0 on success, -1 for a drive that
// does not exist (errno ENODEV) or as getcwd fails, the buffer then untouched.
int getdrivedir(int drive, char* buffer, int size);
// The path as the user's program had it before upper-casing it (the lister
// upper-cases the path it lists): each component of a path resolved later
// that is this text upper-cased is looked for first as it stood here, and
// the directory is read only when neither form is there.
void KeepTypedPath(const char* path);
// 0 when `path` names a directory, which becomes the current directory;
// non-zero otherwise. The host process's working directory never changes.
int chdir(const char* path);
const char* getenv(const char* name);

// Letter case in DOS names and typed paths: a..z, and code page 437's own
// capitals for its letters that have one there (é É, ö Ö, ñ Ñ...).
char UpperDos(char c);

// A typed path, UTF-8 as host names are, as the DOS text it stands for: each
// character its code page 437 byte, "_" for one the code page lacks.
std::string TypedPathToCp437(const char* typed);

// Whether an absolute host path ("/usr/bin", as typed, not a DOS path)
// names an existing entry (a dangling link counts), or an existing
// directory. False for any path that does not begin with "/".
bool HostEntryExists(const char* absolutePath);
bool HostDirectoryExists(const char* absolutePath);

// For tests: the host directory that C:'s current directory starts from
// (the process's working directory unless set).
void SetHostCurrentDir(const std::string& hostPath);
// Empty while HostCurrentDirError() says why the host could not give it.
std::string HostCurrentDir();
int HostCurrentDirError();

}  // namespace dos
