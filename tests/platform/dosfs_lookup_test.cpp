// Remembered lookups: a path the lister tests as a directory, takes the DOS
// form of and then searches upper-cased must list the directory it named,
// however many lookups came before and whatever changed on the host since.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/onename.h"
#include "tests/platform/dosfs_tree.h"

namespace {

using dosfs_test::DosFsTest;
using dosfs_test::FindNames;
using Names = std::vector<std::string>;

// The lister's steps: keep the text as typed, chdir there, take the DOS
// path, chdir back, then keep that path's text and search it upper-cased,
// as the lister prints and searches it.
Names ListAsTheListerDoes(const std::string& typed) {
    char saved[4096], path[4096];
    dos::KeepTypedPath(typed.c_str());
    EXPECT_EQ(dos::getdrivedir(0, saved, sizeof saved), 0);
    if (dos::chdir(typed.c_str()) != 0) return {"(not a directory)"};
    EXPECT_EQ(dos::getdrivedir(0, path, sizeof path), 0);
    EXPECT_EQ(dos::chdir(saved), 0);
    dos::KeepTypedPath(path);
    return FindNames(dos::UpperAscii(path) + "\\*.*", 0);
}

class LookupTest : public DosFsTest {
  protected:
    void SetUp() override {
        DosFsTest::SetUp();
        // Two names apart only in letter case: upper-casing alone cannot tell
        // them apart.
        for (const char* dir : {"mixed", "Mixed", "Sub Folder", "Sub Folders"}) tree.Dir(dir);
        tree.File("mixed/lower.txt");
        tree.File("Mixed/upper.txt");
        tree.File("Sub Folder/sub.txt");
        tree.File("Sub Folders/subs.txt");
        char buffer[4096];
        treeDos = dos::getcwd(buffer, sizeof buffer);
    }

    struct Case {
        const char* cwd;  // host name in the tree, "" for the tree itself
        const char* typed;
        Names listed;
    };

    // The rows run one after another in one run, so each meets what the
    // lookups before it remembered.
    void RunInOrder(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            ASSERT_EQ(dos::chdir(treeDos.c_str()), 0);
            if (*c.cwd != '\0') {
                ASSERT_EQ(dos::chdir(c.cwd), 0) << c.cwd;
            }
            EXPECT_EQ(ListAsTheListerDoes(c.typed), c.listed)
                << "in " << (*c.cwd ? c.cwd : "the tree") << ", typed " << c.typed;
        }
    }

    std::string treeDos;
};

TEST_F(LookupTest, TheDirectoryTestedIsTheDirectoryListed) {
    RunInOrder({
        {"", "Mixed", {"upper.txt"}},
        {"", "mixed", {"lower.txt"}},
        {"mixed", "..\\Mixed", {"upper.txt"}},
        {"Mixed", "..\\mixed", {"lower.txt"}},
        {"mixed", ".", {"lower.txt"}},
        {"Mixed", ".", {"upper.txt"}},
        {"", "Sub Folders", {"subs.txt"}},
        {"", "SUBFOL~1", {"sub.txt"}},
        {"Sub Folder", ".", {"sub.txt"}},
        {"Sub Folder", "..\\Sub Folders", {"subs.txt"}},
        {"Sub Folders", "..\\subfol~1", {"sub.txt"}},
        {"", "Mixed", {"upper.txt"}},
    });
}

TEST_F(LookupTest, WhatTheHostChangedIsNotAnsweredFromMemory) {
    RunInOrder({
        {"", "SUBFOL~1", {"sub.txt"}},
        {"", "Sub Folders", {"subs.txt"}},
    });
    // The entry an alias led to goes; another takes its alias.
    ASSERT_EQ(std::rename(tree.Path("Sub Folder").c_str(), tree.Path("gone").c_str()), 0);
    RunInOrder({
        {"", "SUBFOL~1", {"subs.txt"}},
        {"", "gone", {"sub.txt"}},
    });
    // A real name now stands where a remembered lookup pointed elsewhere.
    tree.Dir("SUBFOL~1");
    tree.File("SUBFOL~1/real.txt");
    RunInOrder({
        {"", "SUBFOL~1", {"real.txt"}},
    });
}

// A remembered lookup answers only texts the lookup itself takes for the
// same: a fold wider than the lister's a..z would hand a name that finds
// nothing the entry of another (byte 0x84 read as code page 437 is a-umlaut,
// whose capital 0x8e is the second byte of the other name).
TEST_F(LookupTest, OnlyTheSameTextIsAnsweredFromMemory) {
    tree.Dir("\xc4\x8ex");
    tree.File("\xc4\x8ex/inside.txt");
    RunInOrder({
        {"", "\xc4\x8eX", {"inside.txt"}},
        {"", "\xc4\x84X", {"(not a directory)"}},
    });
}

// getcwd names a directory from the few names that bear on its alias; the
// name must be the one the whole directory gives it, whatever else is there.
TEST_F(DosFsTest, OneNameIsTheNameItsWholeDirectoryGivesIt) {
    std::vector<std::string> names = {
        "longname01",   "longname02",
        "longname03",   "longname04",
        "longname05",   "longname06",
        "longname07",   "longname08",
        "longname09",   "longname10",
        "longname11",   "longn x",
        "LONGN~10",     "abcde~10",
        "Sub Folder",   "sub folder",
        "Sub Folders",  "s u b f o l",
        "SUBFOL~1.TXT", ".sub folder",
        " .c",          "\xc3\xa9t\xc3\xa9 long",
        "_under score", "~tilde name",
        "x.y.z.long",   "plain.txt",
        " .txt",        "txt long",
        "....  .json",  ".........",
        "   ",          "_ score",
    };
    for (const std::string& name : names) tree.File(name);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> whole = dos::DosNamesFor(sorted);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        std::string one;
        ASSERT_EQ(dos::DosNameOfOne(tree.root, sorted[i], &one), 0) << sorted[i];
        EXPECT_EQ(one, whole[i]) << sorted[i];
    }
    std::string missing;
    EXPECT_EQ(dos::DosNameOfOne(tree.root, "not there at all", &missing), ENOENT);
}

}  // namespace
