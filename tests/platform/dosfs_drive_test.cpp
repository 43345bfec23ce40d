// The drive services: typed paths resolved case-insensitively and by alias,
// the virtual current directory, its DOS form and limits, free space.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/dosfs_tree.h"

namespace {

using dosfs_test::DosFsTest;

// Gives the DOS current directory as a string, or "(failed)" when getcwd returns null, so a
// failure shows up as a mismatch in EXPECT_EQ rather than as a string built from a null pointer.
std::string DosCwd() {
    char buffer[1024];
    const char* cwd = dos::getcwd(buffer, sizeof buffer);
    return cwd ? cwd : "(failed)";
}

class PathTest : public DosFsTest {
  protected:
    // Adds a nested folder with a space in its name, a lowercase one that fits 8.3, a non-ASCII
    // one and a plain file, each to be reached by chdir through other spellings.
    void SetUp() override {
        DosFsTest::SetUp();
        tree.Dir("Documents");
        tree.Dir("Documents/My Files");
        tree.Dir("lower");
        tree.Dir("caf\xc3\xa9");
        tree.File("file.txt");
        // Read while the current directory is still the tree's root, so each case compares only
        // the tail that chdir adds after it.
        treeDos = DosCwd();
    }

    std::string treeDos;  // the tree's own directory, in DOS form
};

TEST_F(PathTest, TypedPathsFindHostNamesAnyCaseOrByAlias) {
    struct Case {
        const char* path;
        const char* cwdTail;  // after the tree's DOS path
    };
    // A host name that fits 8.3 keeps its own case in the DOS path, as "\lower" shows, while a
    // longer one appears as its uppercase alias. A drive letter without a backslash stays
    // relative, and a trailing backslash is accepted.
    const std::vector<Case> cases = {
        {"Documents", "\\DOCUME~1"},
        {"documents", "\\DOCUME~1"},
        {"DOCUME~1", "\\DOCUME~1"},
        {"docume~1\\myfile~1", "\\DOCUME~1\\MYFILE~1"},
        {"Documents/My Files", "\\DOCUME~1\\MYFILE~1"},
        {"DOCUMENTS\\MY FILES\\..\\..\\LOWER", "\\lower"},
        {"C:lower", "\\lower"},
        {".\\lower\\.", "\\lower"},
        {"CAF\x82", "\\caf\x82"},
        {"caf\xc3\xa9", "\\caf\x82"},
        {"LOWER\\", "\\lower"},
    };
    for (const Case& c : cases) {
        // Reset before every case so that a relative path never builds on where the previous case
        // left off.
        dos::SetHostCurrentDir(tree.root);
        EXPECT_EQ(dos::chdir(c.path), 0) << c.path;
        EXPECT_EQ(DosCwd(), treeDos + c.cwdTail) << c.path;
    }
}

TEST_F(PathTest, OtherCaseOrWildcardNamesFindTheSameHostEntryAsAListing) {
    tree.Dir("mixed");
    tree.Dir("Mixed");
    tree.Dir("star*dir");
    tree.Dir("eightdir");
    struct Case {
        const char* path;
        const char* cwdTail;  // nullptr: the path must be refused
    };
    const std::vector<Case> cases = {
        {"MIXED", "\\Mixed"},  // of two matches in other cases, the first by bytes
        {"mixed", "\\mixed"},
        {"STAR*DIR", "\\STAR_D~1"},  // a wildcard may still be in a host name
        {"DOC*", nullptr},           // but never matches a DOS name
        {"DOCUME~?", nullptr},
        {"EIGHTDIRECTORY", "\\eightdir"},  // a name that finds nothing is cut to 8.3
        {"eightdirectory\\..\\EIGHTDIRS", "\\eightdir"},
    };
    for (const Case& c : cases) {
        dos::SetHostCurrentDir(tree.root);
        // A null tail marks a path that must be refused; only the failing return is checked.
        if (!c.cwdTail) {
            EXPECT_NE(dos::chdir(c.path), 0) << c.path;
            continue;
        }
        EXPECT_EQ(dos::chdir(c.path), 0) << c.path;
        EXPECT_EQ(DosCwd(), treeDos + c.cwdTail) << c.path;
    }
}

// Going to the root between the two chdir calls makes the saved path, made of aliases, resolve
// from the root alone. It must lead back to the host directory with its real long names.
TEST_F(PathTest, SavedDosPathLeadsBackToTheSameHostDirectory) {
    ASSERT_EQ(dos::chdir("documents\\my files"), 0);
    std::string saved = DosCwd();
    std::string host = dos::HostCurrentDir();
    ASSERT_EQ(dos::chdir("C:\\"), 0);
    EXPECT_EQ(DosCwd(), "C:\\");
    ASSERT_EQ(dos::chdir(saved.c_str()), 0);
    EXPECT_EQ(dos::HostCurrentDir(), host);
    EXPECT_EQ(host, tree.root + "/Documents/My Files");
}

TEST_F(PathTest, ChdirRefusesWhatIsNotADirectory) {
    const std::vector<const char*> refused = {
        "file.txt", "file.txt\\sub", "missing", "missing\\x\\..", "D:\\", "d:", "", "*.*",
    };
    // Each refusal must also leave the host current directory at tree.root, which shows that a
    // failed chdir moved nothing.
    for (const char* path : refused) {
        EXPECT_NE(dos::chdir(path), 0) << path;
        EXPECT_EQ(dos::HostCurrentDir(), tree.root) << path;
    }
    EXPECT_NE(dos::chdir(nullptr), 0);
}

// ".." takes back the name before it in the text, as DOS does, whatever
// that name is: these all name the current directory itself.
TEST_F(PathTest, ChdirResolvesDotsInTheTextOfThePath) {
    for (const char* path : {"missing\\..", "file.txt\\..", ".\\missing\\.\\..", "a\\b\\..\\.."}) {
        EXPECT_EQ(dos::chdir(path), 0) << path;
        EXPECT_EQ(dos::HostCurrentDir(), tree.root) << path;
    }
}

// dos::chdir keeps its own current directory, so the process's working directory, read with
// ::getcwd, must not change.
TEST_F(PathTest, ChdirNeverMovesTheProcess) {
    char before[PATH_MAX];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(dos::chdir("lower"), 0);
    char after[PATH_MAX];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}

TEST_F(PathTest, ParentOfRootIsRoot) {
    // Extra ".." at the root stop there, both in DOS form and on the host, whose root is "/".
    ASSERT_EQ(dos::chdir("\\..\\.."), 0);
    EXPECT_EQ(DosCwd(), "C:\\");
    EXPECT_EQ(dos::HostCurrentDir(), "/");
}

TEST(DosFsDrive, OnlyDriveCExistsAndIsCurrent) {
    // getdisk counts drives from 0, so 2 is C. getdrivedir counts from 1 and uses 0 for the
    // current drive, so it refuses 2 along with 1, 4, 26 and -1.
    EXPECT_EQ(dos::getdisk(), 2);
    char buffer[16];
    for (int drive : {1, 2, 4, 26, -1}) {
        // Filled with 'Z' so that a refused call is also shown to leave the first byte unwritten.
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(dos::getdrivedir(drive, buffer, sizeof buffer), -1) << drive;
        EXPECT_EQ(buffer[0], 'Z') << drive;
    }
}

TEST(DosFsDrive, CurrentDirectoryGivenOnlyWhenItFits) {
    // At the host root the DOS path is "C:\", three characters plus a terminator: a size of 4 fits
    // and 3 does not.
    dos::SetHostCurrentDir("/");
    char buffer[8];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(dos::getcwd(buffer, 4), buffer);
    EXPECT_STREQ(buffer, "C:\\");
    EXPECT_EQ(dos::getcwd(buffer, 3), nullptr);
    for (int drive : {0, 3}) {
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(dos::getdrivedir(drive, buffer, 3), -1);
        EXPECT_EQ(buffer[0], 'Z');
        EXPECT_EQ(dos::getdrivedir(drive, buffer, 4), 0);
        EXPECT_STREQ(buffer, "C:\\");
    }
    dos::SetHostCurrentDir(".");
}

TEST_F(PathTest, DeepCurrentDirectoryRespectsTheBufferSize) {
    ASSERT_EQ(dos::chdir("documents\\my files"), 0);
    std::string full = DosCwd();
    // exact is the path length plus its terminator. One byte less fails for both calls and leaves
    // the buffer untouched.
    std::vector<char> buffer(full.size() + 1, 'Z');
    const int exact = static_cast<int>(full.size() + 1);
    EXPECT_EQ(dos::getcwd(buffer.data(), exact - 1), nullptr);
    EXPECT_EQ(dos::getdrivedir(0, buffer.data(), exact - 1), -1);
    EXPECT_EQ(buffer[0], 'Z');
    EXPECT_EQ(dos::getdrivedir(3, buffer.data(), exact), 0);
    EXPECT_EQ(std::string(buffer.data()), full);
}

TEST_F(DosFsTest, FreeSpaceIsThatOfTheFileSystemHoldingThePath) {
    struct statvfs here;
    struct statvfs proc;
    ASSERT_EQ(statvfs(tree.root.c_str(), &here), 0);
    dos::dfree out{};
    dos::getdfree(3, &out);
    // df_bsec times df_sclus is the cluster size, matched against the fragment size from statvfs.
    EXPECT_EQ(out.df_total, here.f_blocks);
    EXPECT_EQ(out.df_bsec * out.df_sclus, here.f_frsize);
    // /proc serves as a second file system only when statvfs reaches it and its block count
    // differs from the tree's.
    if (statvfs("/proc", &proc) != 0 || proc.f_blocks == here.f_blocks)
        GTEST_SKIP() << "no second file system to tell apart";
    // The path picks the file system even though its deeper parts do not exist. A relative path
    // whose folder is missing gets the figures of the tree's own file system.
    dos::getdfree(3, &out, "C:\\PROC\\NO\\SUCH\\*.*");
    EXPECT_EQ(out.df_total, proc.f_blocks);
    dos::getdfree(0, &out, "missing\\*.*");
    EXPECT_EQ(out.df_total, here.f_blocks);
}

TEST(DosFsDrive, FreeSpaceOfAMissingDriveIsMarkedInvalid) {
    for (int drive : {1, 2, 4}) {
        // Pre-filled with ones so that every field is shown to be overwritten.
        dos::dfree out{1, 1, 1, 1};
        dos::getdfree(drive, &out);
        EXPECT_EQ(out.df_sclus, 0xFFFFu) << drive;
        EXPECT_EQ(out.df_avail, 0u);
        EXPECT_EQ(out.df_total, 0u);
        EXPECT_EQ(out.df_bsec, 0u);
    }
}

TEST(DosFsDrive, EnvironmentIsTheHosts) {
    // After unsetenv, dos::getenv gives null, not an empty string.
    setenv("KOVA_DOSFS_TEST", "pd2", 1);
    EXPECT_STREQ(dos::getenv("KOVA_DOSFS_TEST"), "pd2");
    unsetenv("KOVA_DOSFS_TEST");
    EXPECT_EQ(dos::getenv("KOVA_DOSFS_TEST"), nullptr);
}

}  // namespace
