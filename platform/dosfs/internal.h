// The pieces the DOS file-system services are built from, shared between the
// files of this folder and open to the tests: name conversion, host directory
// reading, path resolution, packed times and the volume label.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/ascii.h"

namespace dos {

// ---- Names (names.cpp, aliases in aliases.cpp) ----

// A host name (UTF-8) as code page 437 bytes: characters CP437 lacks, and
// bytes that are not valid UTF-8, become "_". *lossy tells whether any did.
std::string HostNameToCp437(std::string_view hostName, bool* lossy);
// The same into *out, whose storage is reused from name to name.
void HostNameToCp437(std::string_view hostName, std::string* out, bool* lossy);

// Letters, digits, bytes from 128 up and ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool IsAllowedDosChar(unsigned char c);

// True when a converted name may stand as its own DOS name: a plain 8.3 name,
// or a short name that begins with "." (the lister keeps those whole).
bool IsKeptDosName(std::string_view cp437);

// The DOS names of the entries of one directory, in the order given. The
// names must come sorted by their bytes: aliases are numbered in that order,
// which keeps them the same from run to run.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& sortedHostNames);

// Letter case folded the DOS way for host names typed: a..z only.
using ::UpperAscii;
std::string UpperAscii(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Letter case in DOS names: a..z, and the code page 437 letters whose
// capitals it holds (é É, ö Ö, ñ Ñ...). Aliases are made with it, and
// a DOS name typed in either case finds its entry.
char UpperDos(char c);
bool SameDosName(std::string_view a, std::string_view b);

// ---- Wildcards (wildcard.cpp) ----

// A name as DOS matches it: its part before the first dot in 8 places, the
// part after it in 3, blanks padding, what does not fit dropped, "*" filling
// the rest of its part with "?", letters upper-cased. A name that begins
// with "." is all name, as the lister splits it.
constexpr std::size_t TemplateSize = 11;
using Template = std::array<char, TemplateSize>;
Template TemplateOf(std::string_view name);
// "?" in the pattern matches any character, the padding included.
bool TemplateMatches(const Template& pattern, const Template& name);
bool HasWildcard(std::string_view text);

// ---- Host directories (dir.cpp; their DOS names in aliases.cpp) ----

// Room for any DOS name given out: 8.3 names, labels, and aliases whose
// number has grown to ten digits.
constexpr std::size_t DosNameSize = 16;

struct HostEntry {
    std::uint32_t nameOffset;  // of its host name in HostDirectory::names
    char dosName[DosNameSize];
    unsigned char dirType;  // readdir's d_type, DT_UNKNOWN when not known
};

// The entries of one host directory. A directory may hold hundreds of
// thousands of entries: their host names lie end to end in one buffer, each
// zero-terminated, rather than in a string apiece.
struct HostDirectory {
    std::vector<char> names;
    std::vector<HostEntry> entries;
};

inline const char* HostNameOf(const HostDirectory& dir, const HostEntry& entry) {
    return dir.names.data() + entry.nameOffset;
}

// Appends a host name, its DOS name not yet given. EOVERFLOW when the
// buffer's offsets would no longer fit, else 0.
int AddHostName(HostDirectory* dir, std::string_view hostName, unsigned char dirType);

// Gives every entry its DOS name. The entries must be sorted by their host
// names' bytes: aliases are numbered in that order, which keeps them the same
// from run to run.
void AssignDosNames(HostDirectory* dir);

// Reads a directory in one pass: its entries without "." and "..", sorted by
// the host names' bytes, each with its DOS name. 0, or the errno of the
// failure.
int ReadHostDirectory(const std::string& hostDir, HostDirectory* out);
// The same for a directory already open; it stays open, so that its entries
// can then be examined through its descriptor.
int ReadOpenDirectory(DIR* dir, HostDirectory* out);

// The host name in `hostDir` equal to `name` but for letter case, the first
// by bytes when several are: 0 and *found, ENOENT when there is none, or the
// errno that stopped the reading. Needs no DOS names, so costs one readdir
// pass.
int FindHostNameIgnoringCase(const std::string& hostDir, std::string_view name, std::string* found);

// "dir/name" with exactly one slash between.
std::string JoinHostPath(const std::string& dir, const std::string& name);

// ---- Paths (path.cpp) ----

struct ResolvedPath {
    int error;               // 0 when the whole path was found, else an errno
    std::string hostPath;    // the host entry named, when found
    std::string nearestDir;  // the deepest directory reached on the way
};

// Resolves a DOS path (optional drive, "\" or "/", ".", "..") against the
// virtual current directory. Each component is found by its exact host name,
// else case-insensitively, else by its DOS name. ENOENT for another drive.
ResolvedPath ResolveDosPath(const char* dosPath);

// The DOS form of a host directory: "C:\" and the DOS names of its
// components joined by "\".
std::string DosPathOfHostDir(const std::string& hostDir);

// ---- Times (time.cpp) ----

// The local time of `t` packed as DOS date and time words, clamped to the
// range DOS can hold.
void PackDosTime(std::time_t t, std::uint16_t* date, std::uint16_t* time);

// ---- Volume label (label.cpp) ----

// A /dev/disk/by-label name with its \xHH escapes turned back into bytes.
std::string DecodeLabelLinkName(std::string_view linkName);

// The label of the file system on device `dev`, as looked up in `byLabelDir`
// (up to 11 CP437 characters). Empty when there is none.
std::string VolumeLabelOf(dev_t dev, const std::string& byLabelDir = "/dev/disk/by-label");

}  // namespace dos
