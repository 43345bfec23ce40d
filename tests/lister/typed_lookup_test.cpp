// How the lister finds the directory it was given: by the name as typed
// first, reading a directory only when neither that name nor its capitals
// are there, and the same whatever lookups came before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/counting_disk.h"
#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

class TypedLookupTest : public ::testing::Test {
  protected:
    void TearDown() override { dos::SetHostCurrentDir("."); }

    // The plain listing of `args` run in `dir` of the tree.
    std::string List(const std::string& dir, std::vector<std::string> args) {
        FreshLister(25, false);
        dos::SetHostCurrentDir(tree.Path(dir));
        SetKova(nullptr);
        args.insert(args.begin(), {"/t", "/p"});
        EXPECT_EQ(RunKova(args), 0) << dir;
        return testhost::TakeStdout();
    }

    TempTree tree;
};

// Names that differ only in case: a fresh lookup of "abc" finds neither
// "abc" nor "ABC" and reads the directory, where Abc comes first by its
// bytes; nothing remembered from looking up the current directory aBc may
// change that.
TEST_F(TypedLookupTest, NamesInOtherCasesResolveAsAFreshLookupFromAnywhere) {
    tree.Dir("cs");
    for (const char* dir : {"cs/aBc", "cs/Abc", "cs/other"}) tree.Dir(dir);
    tree.File("cs/aBc/INSMALL.TXT");
    tree.File("cs/Abc/INCAPS.TXT");
    struct Case {
        const char* cwd;
        const char* typed;
        const char* listed;  // the file that shows which directory was listed
    };
    const std::vector<Case> cases = {
        {"cs/aBc", "..\\abc", "INCAPS"},  {"cs/other", "..\\abc", "INCAPS"},
        {"cs/aBc", "", "INSMALL"},        {"cs", "aBc", "INSMALL"},
        {"cs", "Abc", "INCAPS"},          {"cs", "ABC", "INCAPS"},
        {"cs/Abc", "..\\aBc", "INSMALL"}, {"cs/aBc", "..\\Abc", "INCAPS"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        if (c.typed[0] != '\0') args.push_back(c.typed);
        std::string out = List(c.cwd, args);
        EXPECT_NE(out.find(c.listed), std::string::npos)
            << "kova " << c.typed << " in " << c.cwd << ":\n"
            << out;
    }
}

// A small directory in a large parent: typed as it is named, the parent is
// never read; a directory whose path line needs its alias costs one read of
// the parent, since an alias depends on every name there.
TEST_F(TypedLookupTest, TypedNameNeverReadsTheParentAndAnAliasReadsItOnce) {
    tree.Dir("parent");
    for (int i = 0; i < 300; ++i) tree.File("parent/file number " + std::to_string(i));
    for (const char* dir :
         {"parent/sub", "parent/Sub Folder", "parent/MixCase", "parent/Mixed Case"}) {
        tree.Dir(dir);
        tree.File(std::string(dir) + "/INSIDE.TXT");
    }
    struct Case {
        const char* typed;
        int reads;
    };
    const std::vector<Case> cases = {{"sub", 0},        {"MixCase", 0}, {"Mixed Case", 1},
                                     {"Sub Folder", 1}, {"sub\\", 0},   {"Sub Folder\\*.*", 0}};
    for (const Case& c : cases) {
        testkit::DirectoryOpenCounter parent(tree.Path("parent"));
        std::string out = List("parent", {c.typed});
        EXPECT_NE(out.find("INSIDE"), std::string::npos) << c.typed << ":\n" << out;
        EXPECT_EQ(parent.Opens(), c.reads) << c.typed;
    }
}

}  // namespace
