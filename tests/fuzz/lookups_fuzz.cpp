// Fuzzes the remembered lookups: a run of path resolutions, changes of
// directory and DOS names of the current directory, each remembering what
// it found, must give at every step what a fresh resolver (nothing
// remembered, the same current directory and typed path) gives. The tree
// holds names that differ only in letter case, aliases and a real name that
// looks like one.
//
// Input: steps, each an operation byte and a path ended by a NUL byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/dos_path.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/path.h"
#include "tests/fuzz/require.h"
#include "tests/fuzz/scratch.h"

namespace {

// Made once per process; no step changes it.
std::string MakeTree() {
    const std::string base = fuzzing::ScratchDir('l');
    for (const char* dir : {"root", "root/cs", "root/cs/aBc", "root/cs/Abc", "root/cs/other",
                            "root/Long Folder Name", "root/long folder name", "root/caf\xc3\xa9",
                            "root/x.y.z", "root/sub", "root/sub/deeper", "root/SUB2"})
        mkdir((base + "/" + dir).c_str(), 0755);
    for (const char* file :
         {"root/cs/abc.txt", "root/cs/ABC.TXT", "root/Long Folder Name/inner.dat",
          "root/long folder name/x", "root/LONGFO~1", "root/cs/other/Abc"}) {
        int fd = open((base + "/" + file).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) close(fd);
    }
    return base;
}

const std::string& Base() {
    static const std::string base = MakeTree();
    return base;
}

// A step's path: relative, so that it stays in the tree, and with no more
// ".." than the current directory lies below the tree's top (a directory
// above it may change while the steps run). Empty: the step is left out.
std::string PathWithin(std::string_view text, const std::string& cwd) {
    std::string path;
    for (char c : text)
        if (c != ':') path += c;
    path.erase(0, path.find_first_not_of("\\/"));
    std::size_t depth = 0;
    for (std::size_t i = Base().size(); i < cwd.size(); ++i) depth += cwd[i] == '/';
    std::size_t ups = 0;
    for (std::size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at + 2))
        ++ups;
    return path.empty() || ups > depth ? "" : path;
}

struct Outcome {
    int error = 0;
    std::string hostPath, nearestDir, cwd, dosPath;
    bool operator==(const Outcome&) const = default;
};

// One step, against whatever the resolver remembers now. Each step sets
// the typed path itself, so that only what was remembered carries over.
Outcome Step(unsigned op, const std::string& path) {
    Outcome out;
    dos::KeepTypedPath(op % 4 == 1 ? path.c_str() : "");
    switch (op % 4) {
        case 0:
        case 1: {
            // Case 1 as the lister resolves what was typed: upper-cased, the
            // typed text kept.
            std::string asked = op % 4 == 1 ? dos::UpperAscii(path) : path;
            dos::ResolvedPath resolved = dos::ResolveDosPath(asked.c_str());
            out.error = resolved.error;
            out.hostPath = resolved.hostPath;
            out.nearestDir = resolved.nearestDir;
            break;
        }
        case 2:
            out.error = dos::chdir(path.c_str());
            break;
        default:
            out.dosPath = dos::DosPathOfHostDir(dos::HostCurrentDir());
            break;
    }
    out.cwd = dos::HostCurrentDir();
    return out;
}

struct Taken {
    unsigned op;
    std::string path;
    std::string cwdBefore;
    Outcome outcome;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const Starts[] = {"root", "root/cs/aBc", "root/cs/other", "root/sub/deeper"};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string cwd = Base() + "/" + Starts[size > 0 ? data[0] % 4 : 0];
    // The steps in one run, each remembering what the ones before found.
    dos::SetHostCurrentDir(cwd);
    std::vector<Taken> steps;
    for (std::size_t at = input.empty() ? 0 : 1; at < input.size() && steps.size() < 16;) {
        auto op = static_cast<unsigned char>(input[at++]);
        std::size_t end = std::min(input.find('\0', at), input.size());
        std::string path = PathWithin(input.substr(at, end - at), cwd);
        at = end + 1;
        if (path.empty() && op % 4 != 3) continue;
        steps.push_back({op, path, cwd, Step(op, path)});
        cwd = steps.back().outcome.cwd;
    }
    // Each again on a fresh resolver in the same place.
    for (const Taken& step : steps) {
        dos::SetHostCurrentDir(step.cwdBefore);
        FUZZ_REQUIRE(Step(step.op, step.path) == step.outcome);
    }
    dos::SetHostCurrentDir(".");
    return 0;
}
