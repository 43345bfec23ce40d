// The find service's pool of examining threads: whatever the pool does, a
// search gives the records and the order of one serial pass.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/examine.h"
#include "tests/platform/dosfs_tree.h"

namespace {

using dosfs_test::DosFsTest;
using dosfs_test::FindAll;
using dosfs_test::LocalTime;
using dosfs_test::PolicyScope;

constexpr int Everything = 0x37;

const dos::ExaminePolicy Serial = {1, 0};
const dos::ExaminePolicy Pool = {4, 0};  // threads even for the smallest directory
// Entries examined while the rest of the folder is read, from its 50th
// name on however long the names: by a pool, or by the reading thread once
// the read ends.
const dos::ExaminePolicy WhileReading = {4, 0, 50, 256};
const dos::ExaminePolicy AfterReading = {1, 0, 50, 256};

std::string Describe(const dos::ffblk& rec) {
    return std::string(rec.ff_name) + " attrib " + std::to_string(rec.ff_attrib) + " size " +
           std::to_string(rec.ff_fsize) + " date " + std::to_string(rec.ff_fdate) + " time " +
           std::to_string(rec.ff_ftime);
}

std::vector<std::string> Records(const std::string& pattern, int mask, dos::ExaminePolicy policy) {
    PolicyScope scope(policy);
    std::vector<std::string> described;
    for (const dos::ffblk& rec : FindAll(pattern, mask)) described.push_back(Describe(rec));
    return described;
}

// Every kind of entry, with sizes and times that differ from one to the
// next, so that a record landing in another's place shows. The entries
// stand in a folder inside the scratch tree: its ".." is then the tree,
// which nothing else changes, while /tmp's time moves whenever another
// test makes or removes its own tree between the two searches compared.
class MixedDirectoryTest : public DosFsTest {
  protected:
    void SetUp() override {
        tree.Dir("mixed");
        dos::SetHostCurrentDir(tree.Path("mixed"));
        for (int i = 0; i < 300; ++i) {
            std::string n = std::to_string(i);
            std::time_t when = LocalTime(1990 + i % 30, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0);
            switch (i % 6) {
                case 0:
                    tree.File("mixed/f" + n + ".txt", static_cast<std::size_t>(i) * 7, when);
                    break;
                case 1:
                    tree.File("mixed/a long name " + n + ".data", static_cast<std::size_t>(i),
                              when);
                    break;
                case 2:
                    tree.Dir("mixed/dir" + n, when);
                    break;
                case 3:
                    tree.File("mixed/.hidden" + n, 1, when);
                    break;
                case 4:
                    tree.Link("mixed/link" + n, "f" + std::to_string(i - 4) + ".txt", when);
                    break;
                default:
                    tree.Link("mixed/dangling" + n, "nowhere", when);
                    break;
            }
        }
        tree.Fifo("mixed/fifo");
        tree.File("mixed/readonly.txt", 3);
        chmod(tree.Path("mixed/readonly.txt").c_str(), 0444);
    }
};

TEST_F(MixedDirectoryTest, PoolGivesTheSameRecordsInTheSameOrderAsOneThread) {
    struct Case {
        const char* pattern;
        int mask;
    };
    const std::vector<Case> cases = {
        {"*.*", Everything},  // every entry
        {"*.*", 0},           // the mask drops entries after they were examined
        {"*.TXT", dos::FA_DIREC},
        {"A*.*", Everything},  // a pattern picks entries before they are examined
        {"f6.txt", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> serial = Records(c.pattern, c.mask, Serial);
        EXPECT_FALSE(serial.empty()) << c.pattern;
        for (dos::ExaminePolicy policy : {Pool, WhileReading, AfterReading})
            EXPECT_EQ(Records(c.pattern, c.mask, policy), serial)
                << c.pattern << " mask " << c.mask << " threads " << policy.threads
                << " examined from " << policy.overlapFrom;
    }
}

// Records are kept in blocks that are given back as findnext passes them;
// a directory of several blocks must still come out whole and in order.
TEST_F(DosFsTest, RecordsAcrossSeveralBlocksComeOutWholeAndInOrder) {
    constexpr int Files = 9000;
    for (int i = 0; i < Files; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.DAT", i);
        tree.File(name, static_cast<std::size_t>(i));
    }
    std::vector<std::string> pooled = Records("*.*", 0, Pool);
    ASSERT_EQ(pooled.size(), static_cast<std::size_t>(Files));
    for (int i = 0; i < Files; i += 997) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.DAT", i);
        EXPECT_EQ(pooled[static_cast<std::size_t>(i)].substr(0, 10), name);
        EXPECT_NE(pooled[static_cast<std::size_t>(i)].find(" size " + std::to_string(i) + " "),
                  std::string::npos);
    }
    EXPECT_EQ(Records("*.*", 0, Serial), pooled);
    // The blocks' table grows while the pool writes records into it.
    EXPECT_EQ(Records("*.*", 0, WhileReading), pooled);
}

// A listing of every entry names and examines the entries in the order the
// host gave them, giving their host names back chunk by chunk, and only
// then puts the records in order and numbers the aliases. Long names fill
// several chunks and are sorted 8 bytes at a time, and real names holding
// "~" stand in the aliases' way. Examined while the folder is read, the
// first chunk grows, new chunks start and the entries' table moves under
// the pool:
// each record must still be the one the whole sorted directory names, with
// its own file's size.
TEST_F(DosFsTest, EveryEntryGetsTheNameAndSizeOfItsOwnFileAcrossNameChunks) {
    constexpr int Files = 2400;
    std::vector<std::string> hostNames;
    for (int i = 0; i < Files; ++i) {
        std::string n = std::to_string(i);
        switch (i % 4) {
            case 0:
            case 1:
                hostNames.push_back(std::string(230, static_cast<char>('a' + i % 7)) + " " + n +
                                    ".text");
                break;
            case 2:
                hostNames.push_back("AAAAAA~" + std::to_string(i % 9 + 1) + "." + n.substr(0, 3));
                break;
            default:
                hostNames.push_back("f" + n + ".dat");
                break;
        }
    }
    // Names that run on past a shared beginning of 8 bytes, or stop at it.
    for (const char* name :
         {"abcdefgh", "abcdefghi", "abcdefgh.txt", "abcdefghabcdefgh", "abcdefg"})
        hostNames.push_back(name);
    std::sort(hostNames.begin(), hostNames.end());
    hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());
    for (std::size_t i = 0; i < hostNames.size(); ++i) tree.File(hostNames[i], std::int64_t(i));
    const std::vector<std::string> dosNames = dos::DosNamesFor(hostNames);
    for (dos::ExaminePolicy policy : {Serial, Pool, WhileReading, AfterReading}) {
        PolicyScope scope(policy);
        std::vector<dos::ffblk> found = FindAll("*.*", Everything);
        ASSERT_EQ(found.size(), hostNames.size() + 2);  // with "." and ".."
        for (std::size_t i = 0; i < hostNames.size(); ++i) {
            const dos::ffblk& rec = found[i + 2];
            ASSERT_EQ(rec.ff_name, dosNames[i]) << hostNames[i];
            ASSERT_EQ(rec.ff_fsize, std::int64_t(i)) << hostNames[i];
        }
    }
}

// Enough names that the pool splits the sort, around pivots that fall
// inside runs of names sharing their first 8 bytes, and aliases in groups
// that are numbered alone (one base) beside groups whose bases meet in
// shortened forms or hold real "~" names: the pool must give what one
// thread gives, and both the names the sorted directory gets.
TEST_F(DosFsTest, PooledSortAndNumberingMatchOneThreadAcrossRunsAndGroups) {
    constexpr int Files = 6000;
    std::vector<std::string> hostNames = {"GENERA~7.TXT", "gener~12.txt", "genera~9.dat",
                                          "hellow~2.dat"};
    // Most share their first 20 bytes, so the pool splits them again two
    // words further on.
    const char* others[] = {"general %05d.txt", "gen %05d.txt", "G%07d.TXT", "hello world %05d.dat",
                            "helloworld%d.dat"};
    for (int i = 0; i < Files; ++i) {
        char name[48];
        std::snprintf(name, sizeof name,
                      i % 4 != 3 ? "generated file name %05d.dat" : others[i / 4 % 5], i);
        hostNames.push_back(name);
    }
    std::sort(hostNames.begin(), hostNames.end());
    // In a folder of their own, so that ".." is the tree, whose time no
    // other test running beside this one changes between the searches.
    tree.Dir("names");
    dos::SetHostCurrentDir(tree.Path("names"));
    for (std::size_t i = 0; i < hostNames.size(); ++i)
        tree.File("names/" + hostNames[i], std::int64_t(i));
    const std::vector<std::string> dosNames = dos::DosNamesFor(hostNames);
    std::vector<std::string> serial = Records("*.*", Everything, Serial);
    ASSERT_EQ(serial.size(), hostNames.size() + 2);  // with "." and ".."
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        ASSERT_EQ(serial[i + 2].substr(0, dosNames[i].size() + 1), dosNames[i] + " ")
            << hostNames[i];
        ASSERT_NE(serial[i + 2].find(" size " + std::to_string(i) + " "), std::string::npos)
            << hostNames[i];
    }
    EXPECT_EQ(Records("*.*", Everything, Pool), serial);
    // One column keeps the host names and takes the other way through.
    dos::SetFindLongNames(true);
    EXPECT_EQ(Records("*.*", Everything, Pool), serial);
    dos::SetFindLongNames(false);
}

}  // namespace
