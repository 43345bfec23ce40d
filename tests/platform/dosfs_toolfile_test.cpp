// Which host file the configuration tool opens as the lister's, and which it
// refuses: the names in the current directory, the one beside the program,
// and what is not a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dosfs/toolfile.h"
#include "tests/common/temp_tree.h"
#include "tests/common/working_dir.h"

namespace {

// The temporary stream closes at the end of the statement, so the whole text is on disk before the
// opener looks; no newline is added.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads at most 63 bytes, up to and including a newline, and gives "" on an empty file or a failed
// read; the texts written here have no newline, so the whole content comes back.
std::string FirstLine(std::FILE* file) {
    char buffer[64] = {};
    if (std::fgets(buffer, sizeof buffer, file) == nullptr) return "";
    return buffer;
}

// Every '@' becomes root, and the search resumes past the inserted root so an '@' inside root is
// not replaced again: "@/here/kova" with root "/tmp/t" gives "/tmp/t/here/kova".
std::string InRoot(std::string text, const std::string& root) {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.size()))
        text.replace(at, 1, root);
    return text;
}

struct Places {
    std::string here;     // the current directory
    std::string program;  // the program's directory
};

struct OpenCase {
    const char* name;
    std::function<void(const Places&)> lay;
    const char* mode;
    // Passed unchanged to the opener, so "r+b" cases check that update access is refused where
    // "rb" would succeed.
    std::string opened;   // contents of the file opened; empty when refused
    // Compared with the note's path only when opened is empty.
    std::string refused;  // when refused: "@/here/NAME", "@" standing for the scratch root
    std::string reason;
};

TEST(ListerFile, OpensFirstNameThatExistsAndRefusesWhatIsNoRegularFile) {
    const std::vector<OpenCase> cases = {
        {"kova.exe first",
         [](const Places& p) {
             WriteText(p.here + "/kova.exe", "exe");
             WriteText(p.here + "/kova", "bare");
             WriteText(p.program + "/kova", "beside");
         },
         "rb", "exe", "", ""},
        {"kova when there is no kova.exe",
         [](const Places& p) {
             WriteText(p.here + "/kova", "bare");
             WriteText(p.program + "/kova", "beside");
         },
         "rb", "bare", "", ""},
        {"the kova beside the program when the current directory has none",
         [](const Places& p) { WriteText(p.program + "/kova", "beside"); }, "r+b", "beside", "",
         ""},
        {"a dangling link is no file",
         [](const Places& p) {
             (void)!symlink("nowhere", (p.here + "/kova.exe").c_str());
             // The link named kova.exe points nowhere, so that name is passed over and kova is the
             // one opened.
             WriteText(p.here + "/kova", "bare");
         },
         "rb", "bare", "", ""},
        {"nothing anywhere", [](const Places&) {}, "rb", "", "@/here/kova.exe",
         "not found, nor @/here/kova, nor @/program/kova"},
        {"a FIFO is refused, not waited on",
         [](const Places& p) {
             // kova exists too, yet the refusal names kova.exe: a name that exists but is not a
             // regular file ends the search instead of falling through.
             mkfifo((p.here + "/kova.exe").c_str(), 0644);
             WriteText(p.here + "/kova", "bare");
         },
         "rb", "", "@/here/kova.exe", "not a regular file"},
        {"a FIFO for update", [](const Places& p) { mkfifo((p.here + "/kova").c_str(), 0644); },
         "r+b", "", "@/here/kova", "not a regular file"},
        {"a device behind a link",
         [](const Places& p) { (void)!symlink("/dev/zero", (p.here + "/kova").c_str()); }, "rb", "",
         "@/here/kova", "not a regular file"},
        {"a directory",
         [](const Places& p) {
             // The program directory's kova is never reached, because the directory at kova.exe is
             // refused first.
             std::filesystem::create_directory(p.here + "/kova.exe");
             WriteText(p.program + "/kova", "beside");
         },
         "rb", "", "@/here/kova.exe", "not a regular file"},
        {"a read-only file reads",
         [](const Places& p) {
             WriteText(p.here + "/kova", "ro");
             chmod((p.here + "/kova").c_str(), 0444);
         },
         "rb", "ro", "", ""},
        {"a read-only file does not open for update, even for root",
         [](const Places& p) {
             // With mode 0444 the file is refused for "r+b" even though the program directory
             // holds a writable kova, and the reason speaks of the owner's write bit.
             WriteText(p.here + "/kova", "ro");
             chmod((p.here + "/kova").c_str(), 0444);
             WriteText(p.program + "/kova", "beside");
         },
         "r+b", "", "@/here/kova", "read-only (its owner may not write it)"},
    };
    for (const OpenCase& c : cases) {
        // A fresh tree per case keeps one case's files out of the next.
        testkit::TempTree tree;
        const std::string& root = tree.root;
        ASSERT_FALSE(root.empty());
        const Places places{root + "/here", root + "/program"};
        std::filesystem::create_directory(places.here);
        std::filesystem::create_directory(places.program);
        c.lay(places);
        dos::ToolFileNote note;
        // The note is read below both on success, for the failure message, and on refusal.
        dos::File file = dos::OpenListerFileIn(places.here, places.program, c.mode, &note);
        if (c.opened.empty()) {
            EXPECT_EQ(file, nullptr) << c.name;
            EXPECT_EQ(note.hostPath, InRoot(c.refused, root)) << c.name;
            EXPECT_EQ(note.reason, InRoot(c.reason, root)) << c.name;
        } else {
            ASSERT_NE(file, nullptr) << c.name << ": " << note.hostPath << ": " << note.reason;
            EXPECT_EQ(FirstLine(file.get()), c.opened) << c.name;
        }
    }
}

TEST(ListerFile, CurrentDirectoryNamesAreShownInFull) {
    testkit::TempTree tree;
    const std::string& dir = tree.root;
    ASSERT_FALSE(dir.empty());
    testkit::WorkingDir inside(dir);
    WriteText(dir + "/kova", "bare");
    dos::ToolFileNote note;
    // Empty directories mean the current one, which WorkingDir set to the tree; the note must
    // still carry the full path rather than a bare "kova".
    dos::File file = dos::OpenListerFileIn("", "", "rb", &note);
    ASSERT_NE(file, nullptr);
    file.reset();
    EXPECT_EQ(note.hostPath, dir + "/kova");
}

}  // namespace
