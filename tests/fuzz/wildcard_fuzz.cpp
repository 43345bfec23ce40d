// Fuzzes wildcard searches: a folder made of the input's names is searched
// with the input's pattern, and what findfirst/findnext deliver must be
// exactly the names that a small 11-character template matcher, written
// here from the rule, accepts among everything "*.*" delivers. That
// "everything" is itself held to the folder as the host reads it: one name
// for each entry, "." and ".." among them, and each host name that already
// is a plain 8.3 name as it is. No name delivered holds a control byte.
//
// The folder is reached through a path, by the name the lister would type
// (upper-cased, or its alias), and searched again: the repeated lookups go
// through what the first ones remembered and must deliver the same, as must
// a search from inside the folder with nothing remembered. The stat pool
// takes every folder of 16 entries or more, and blank files pad some
// folders past that, so its results are what is compared.
//
// Input: the pattern, a NUL byte, then host names separated by "/" or NUL.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/examine.h"
#include "platform/dosfs/wildcard.h"
#include "tests/fuzz/host_names.h"
#include "tests/fuzz/require.h"
#include "tests/fuzz/scratch.h"

namespace {

// ---- The reference: the rule as written, nothing shared with the search ----

using Template = std::array<char, 11>;

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `width` places: characters in order, "*" fills the rest with "?", the
// excess is dropped, blanks pad.
void Fill(std::string_view part, char* out, std::size_t width) {
    std::size_t at = 0;
    for (; at < width && at < part.size(); ++at) {
        if (part[at] == '*') break;
        out[at] = Upper(part[at]);
    }
    bool star = at < part.size() && part[at] == '*';
    for (; at < width; ++at) out[at] = star ? '?' : ' ';
}

// The name part fills 8 places and the extension 3; a name that begins with
// "." (as "." and "..") is all name.
Template TemplateOf(std::string_view text) {
    Template t{};
    std::size_t dot = text.find('.');
    if (dot == 0 || dot == std::string_view::npos) {
        Fill(text, t.data(), 8);
        Fill("", t.data() + 8, 3);
    } else {
        Fill(text.substr(0, dot), t.data(), 8);
        Fill(text.substr(dot + 1), t.data() + 8, 3);
    }
    return t;
}

bool ReferenceMatches(std::string_view pattern, std::string_view dosName) {
    Template p = TemplateOf(pattern), n = TemplateOf(dosName);
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

// A name of ASCII letters and digits, 1 to 8 and optionally a dot and 1 to
// 3 more: it is its own DOS name.
bool PlainEightThree(std::string_view name) {
    auto plain = [](std::string_view part, std::size_t most) {
        return !part.empty() && part.size() <= most &&
               std::all_of(part.begin(), part.end(), [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9');
               });
    };
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return plain(name, 8);
    return plain(name.substr(0, dot), 8) && plain(name.substr(dot + 1), 3);
}

// ---- The directory ----

// The folder's entries as the host reads them, "." and ".." included.
std::vector<std::string> HostEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* stream = opendir(folder.c_str());
    if (stream == nullptr) std::abort();
    while (const dirent* entry = readdir(stream)) names.emplace_back(entry->d_name);
    closedir(stream);
    return names;
}

// "*.*" delivers one name for each entry, and a name that is its own DOS
// name as it is.
void RequireEverything(const std::vector<std::string>& all, const std::string& folder) {
    const std::vector<std::string> host = HostEntries(folder);
    FUZZ_REQUIRE(all.size() == host.size());
    for (const std::string& name : host)
        if (name == "." || name == ".." || PlainEightThree(name))
            FUZZ_REQUIRE(std::binary_search(all.begin(), all.end(), name));
}

std::vector<std::string> Found(const std::string& pattern) {
    // Folders of 16 entries go to the pool, as those past its usual
    // threshold do.
    static const bool pooled = [] {
        dos::SetExaminePolicy({2, 16});
        return true;
    }();
    (void)pooled;
    std::vector<std::string> names;
    dos::ffblk rec{};
    for (int done = dos::findfirst(pattern.c_str(), &rec, dos::FA_LISTING); done == 0;
         done = dos::findnext(&rec)) {
        // A name is data on the listing's screen: it ends inside its field
        // and carries no byte a terminal would act on.
        std::string_view name(rec.ff_name, strnlen(rec.ff_name, sizeof rec.ff_name));
        FUZZ_REQUIRE(!name.empty() && name.size() < sizeof rec.ff_name);
        for (unsigned char c : name) FUZZ_REQUIRE(c >= 0x20 && c != 0x7F);
        names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Input {
    std::string pattern;
    std::vector<std::string> names;
};

// The pattern is only the last component: separators and drive colons go,
// so that the search stays in the directory made for it.
Input Split(const std::uint8_t* data, std::size_t size) {
    Input in;
    std::size_t i = 0;
    for (; i < size && data[i] != 0; ++i) {
        char c = static_cast<char>(data[i]);
        if (c != '/' && c != '\\' && c != ':') in.pattern += c;
    }
    if (i < size)
        in.names = fuzzing::HostNamesIn(
            std::string_view(reinterpret_cast<const char*>(data) + i + 1, size - i - 1), 64, 16);
    return in;
}

}  // namespace

// The folder the names go in, and the DOS name the search path gives it.
struct Folder {
    const char* hostName;
    const char* typed;
};
constexpr Folder Folders[] = {
    {"inner", "INNER"},            // found by a scan in another case
    {"Inner Folder", "INNERF~1"},  // found by its alias
    {"INNER.DIR", "inner.dir"},    // typed in the other case
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in = Split(data, size);
    // A directory of its own for every input: the file system may remember
    // what a path named within one run of a program.
    static const std::string scratch = fuzzing::ScratchDir('w');
    static unsigned long inputs = 0;
    const std::string dir = scratch + "/" + std::to_string(++inputs);
    const Folder& folder = Folders[size % std::size(Folders)];
    const std::string inner = dir + "/" + folder.hostName;
    if (mkdir(dir.c_str(), 0755) != 0 || mkdir(inner.c_str(), 0755) != 0) std::abort();
    std::vector<std::string> names = in.names;
    // A pool costs threads at every search: an eighth of the inputs are
    // padded past its threshold, the others stay below it.
    auto last = static_cast<unsigned char>(size > 0 ? data[size - 1] : 0);
    std::size_t padding = last % 8 == 0 ? 16 + last / 8 % 16 : 0;
    for (std::size_t i = 0; i < padding; ++i) names.push_back("pad" + std::to_string(i) + ".blank");
    for (const std::string& name : names) {
        int fd = open((inner + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) close(fd);
    }
    dos::SetHostCurrentDir(dir);
    const std::string through = std::string(folder.typed) + "\\";
    std::vector<std::string> all = Found(through + "*.*");
    RequireEverything(all, inner);
    std::vector<std::string> found = Found(through + in.pattern);
    FUZZ_REQUIRE(Found(through + in.pattern) == found);
    if (in.pattern.find_first_of("*?") != std::string::npos) {
        std::vector<std::string> expected;
        for (const std::string& name : all)
            if (ReferenceMatches(in.pattern, name)) expected.push_back(name);
        FUZZ_REQUIRE(found == expected);
    }
    dos::SetHostCurrentDir(inner);
    FUZZ_REQUIRE(Found(in.pattern) == found);
    dos::SetHostCurrentDir(".");
    fuzzing::RemoveTree(dir);
    return 0;
}
