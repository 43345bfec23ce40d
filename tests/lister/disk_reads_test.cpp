// What the lister reads from the disk, seen through the file-system seam:
// the volume label once per run, and an entry that vanishes while the
// directory is read.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/counting_disk.h"
#include "tests/common/misbehaving_disk.h"
#include "tests/lister/lister_fixture.h"

using namespace testing_lister;

namespace {

class DiskReadsTest : public ::testing::Test {
  protected:
    void TearDown() override { dos::SetHostCurrentDir("."); }
    TempTree tree;
};

// The viewer prints its last row, the free space and label, at every redraw.
TEST_F(DiskReadsTest, VolumeLabelIsReadOnceInAViewerSession) {
    for (int i = 0; i < 80; ++i) tree.File("F" + std::to_string(i) + ".TXT", i);
    FreshLister(25, true);
    dos::SetHostCurrentDir(tree.root);
    SetKova(nullptr);
    testkit::DirectoryOpenCounter labels("/dev/disk/by-label");
    testhost::ScriptKeys("\x1b[F\x1b[H\x1b[6~\x1b[B\x1b[A\x1b[Fq");
    EXPECT_EQ(RunKova({"/o", "/1"}), 0);
    EXPECT_EQ(labels.Opens(), 1);
}

// The entry is listed with what its directory told of it: a file of no size
// from the first DOS date, counted in the totals like the others.
TEST_F(DiskReadsTest, EntryRemovedBeforeItIsExaminedIsListedWithWhatIsKnown) {
    tree.File("A.TXT", 1000);
    tree.File("B.TXT", 2000);
    tree.File("C.TXT", 3000);
    FreshLister(25, false);
    dos::SetHostCurrentDir(tree.root);
    SetKova(nullptr);
    testkit::MisbehavingDisk disk({{}, {}, {"B.TXT"}, {}, false});
    ASSERT_EQ(RunKova({"/t", "/p", "/1"}), 0);
    std::string out = testhost::TakeStdout();
    EXPECT_NE(out.find("\nA        TXT     1,000A   "), std::string::npos) << out;
    EXPECT_NE(out.find("\nB        TXT         0A   01-01-8000:00\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nC        TXT     3,000A   "), std::string::npos) << out;
    EXPECT_NE(out.find("   5 files totaling 4,000 bytes"), std::string::npos) << out;
}

// Memory that runs out in the find service, on any of its threads, is the
// lister's own "Out of Memory": nothing listed, status 1.
TEST_F(DiskReadsTest, MemoryRunningOutWhileReadingSaysOutOfMemory) {
    for (int i = 0; i < 40; ++i) tree.File("F" + std::to_string(i) + ".TXT", i);
    for (bool whileReading : {false, true}) {
        SCOPED_TRACE(whileReading ? "reading the folder" : "examining an entry");
        FreshLister(25, false);
        dos::SetHostCurrentDir(tree.root);
        SetKova(nullptr);
        testkit::MisbehavingDisk disk({{}, {}, {}, {"F7.TXT"}, whileReading});
        EXPECT_EQ(RunKova({"/t"}), 1);
        EXPECT_EQ(testhost::TakeStdout(), "\rOut of Memory\n");
    }
}

// The find service hands the lister the host names that one column shows,
// and only there.
TEST_F(DiskReadsTest, OnlyOneColumnShowsTheHostNamesOfAliases) {
    tree.File("Q3 Report.pdf", 10);
    tree.File("README.TXT", 20);
    for (const char* columns : {"/1", "/2"}) {
        SCOPED_TRACE(columns);
        FreshLister(25, false);
        dos::SetHostCurrentDir(tree.root);
        SetKova(nullptr);
        ASSERT_EQ(RunKova({"/t", columns}), 0);
        std::string out = testhost::TakeStdout();
        bool oneColumn = columns[1] == '1';
        EXPECT_EQ(out.find(" Q3 Report.pdf\n") != std::string::npos, oneColumn) << out;
        EXPECT_EQ(out.find("README.TXT"), std::string::npos) << out;
    }
}

}  // namespace
