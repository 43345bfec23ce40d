// Searches over a host file system that misbehaves: a stat that is slow, one
// that fails, an entry removed between its name being read and its being
// examined. Whatever the host does, a search lists every name it read, each
// with what is known of it, in the order of one serial pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/dosfs/dos_time.h"
#include "platform/dosfs/examine.h"
#include "tests/common/misbehaving_disk.h"
#include "tests/platform/dosfs_tree.h"

namespace {

using dosfs_test::DosFsTest;
using dosfs_test::FindAll;
using dosfs_test::PolicyScope;
using testkit::MisbehavingDisk;
using testkit::Misbehaviour;

constexpr int Everything = 0x37;

constexpr int Files = 400;
constexpr std::size_t Entries = Files + 2;

const dos::ExaminePolicy Serial = {1, 0};
const dos::ExaminePolicy Pool = {4, 0};
// Past a quarter of the entries, the pool examines while the rest is read.
const dos::ExaminePolicy WhileReading = {4, 0, 100};

std::string Describe(const dos::ffblk& rec) {
    return std::string(rec.ff_name) + " attrib " + std::to_string(rec.ff_attrib) + " size " +
           std::to_string(rec.ff_fsize) + " date " + std::to_string(rec.ff_fdate) + " time " +
           std::to_string(rec.ff_ftime);
}

// An entry listed from its name and kind alone: no size, the earliest DOS
// date, midnight.
std::string Unknown(const char* name, unsigned char attrib) {
    return std::string(name) + " attrib " + std::to_string(attrib) + " size 0 date " +
           std::to_string(dos::FirstDosDate) + " time 0";
}

// Files of differing sizes and times and two folders, the files made afresh
// for every search, since a vanishing entry is really removed. "." and ".."
// are left out: removing an entry changes the folder's own time.
class MisbehavingDiskTest : public DosFsTest {
  protected:
    void MakeTree() {
        for (int i = 0; i < Files; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%03d.TXT", i);
            tree.File(name, i * 11,
                      dosfs_test::LocalTime(1990 + i % 30, 1 + i % 12, 1 + i % 28, i % 24, 0, 0));
        }
        if (!madeFolders) {
            tree.Dir("SUB1");
            tree.Dir("SUB2");
            madeFolders = true;
        }
    }

    std::vector<std::string> Search(const Misbehaviour& misbehaviour, dos::ExaminePolicy policy) {
        MakeTree();
        PolicyScope scope(policy);
        MisbehavingDisk disk(misbehaviour);
        std::vector<std::string> described;
        for (const dos::ffblk& rec : FindAll("*.*", Everything)) {
            std::string name = rec.ff_name;
            if (name != "." && name != "..") described.push_back(Describe(rec));
        }
        mostAtOnce = disk.MostAtOnce();
        return described;
    }

    bool madeFolders = false;
    int mostAtOnce = 0;  // of the last Search
};

TEST_F(MisbehavingDiskTest, EveryNameListedWithWhatIsKnownInTheOrderOfOneSerialPass) {
    const std::vector<std::string> healthy = Search({}, Serial);
    ASSERT_EQ(healthy.size(), Entries);
    struct Case {
        const char* what;
        Misbehaviour misbehaviour;
        // entry index in `healthy` -> what it becomes
        std::vector<std::pair<std::size_t, std::string>> changed;
    };
    const std::vector<Case> cases = {
        {"slow", {std::chrono::microseconds(200), {}, {}, {}, false}, {}},
        {"failing",
         {{}, {"F007.TXT", "SUB2"}, {}, {}, false},
         {{7, Unknown("F007.TXT", dos::FA_ARCH)}, {Files + 1, Unknown("SUB2", dos::FA_DIREC)}}},
        {"vanishing",
         {{}, {}, {"F000.TXT", "F213.TXT", "F399.TXT"}, {}, false},
         {{0, Unknown("F000.TXT", dos::FA_ARCH)},
          {213, Unknown("F213.TXT", dos::FA_ARCH)},
          {399, Unknown("F399.TXT", dos::FA_ARCH)}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> want = healthy;
        for (const auto& [index, becomes] : c.changed) want[index] = becomes;
        EXPECT_EQ(Search(c.misbehaviour, Serial), want) << c.what << ", one thread";
        EXPECT_EQ(Search(c.misbehaviour, Pool), want) << c.what << ", a pool";
        EXPECT_EQ(Search(c.misbehaviour, WhileReading), want) << c.what << ", while reading";
    }
}

// Stats that wait (a network file system) get more threads than the machine
// has cores, stats answered from memory keep the small pool, and either
// way the records are those of one serial pass.
TEST_F(MisbehavingDiskTest, PoolGrowsOnlyForStatsThatWait) {
    const std::vector<std::string> serial = Search({}, Serial);
    const dos::ExaminePolicy byCost = {0, 2048};
    EXPECT_EQ(Search({std::chrono::milliseconds(2), {}, {}, {}, false}, byCost), serial);
    EXPECT_GT(mostAtOnce, 8) << "waiting stats";
    EXPECT_EQ(Search({}, byCost), serial);
    EXPECT_EQ(mostAtOnce, 1) << "a small directory of fast stats";
}

// The search tells its caller how far examining has got, on the caller's
// own thread, in counts that never go back and never pass the entries,
// whether the entries are examined after the read or while it goes on.
TEST_F(MisbehavingDiskTest, ProgressComesOnTheCallersThreadAndOnlyGrows) {
    for (dos::ExaminePolicy policy :
         {dos::ExaminePolicy{0, 2048}, dos::ExaminePolicy{0, 2048, 100}}) {
        SCOPED_TRACE(policy.overlapFrom);
        struct Seen {
            std::vector<long> counts;
            bool otherThread = false;
            std::thread::id caller = std::this_thread::get_id();
        } seen;
        dos::SetFindProgress(
            [](long examined, void* context) {
                auto* s = static_cast<Seen*>(context);
                s->counts.push_back(examined);
                if (std::this_thread::get_id() != s->caller) s->otherThread = true;
            },
            &seen);
        Misbehaviour slow{std::chrono::milliseconds(20), {}, {}, {}, false};
        slow.readSlowBy = std::chrono::milliseconds(1);
        std::vector<std::string> records = Search(slow, policy);
        dos::SetFindProgress(nullptr, nullptr);
        EXPECT_EQ(records.size(), Entries);
        EXPECT_FALSE(seen.otherThread);
        ASSERT_GE(seen.counts.size(), 2u);
        EXPECT_TRUE(std::is_sorted(seen.counts.begin(), seen.counts.end()));
        EXPECT_LE(seen.counts.back(), static_cast<long>(Entries));
    }
}

// Memory that runs out anywhere in a search, on a pool thread, on the
// caller's, in reading the folder or in the caller's own progress counter,
// fails that search with ENOMEM, and a read that fails part way, before or
// after the pool has started on the entries read so far, with its own
// error; nothing is thrown past findfirst, no thread is left running, and
// the next search lists as before.
TEST_F(MisbehavingDiskTest, FailingPartWayFailsTheSearchWithItsError) {
    const std::vector<std::string> healthy = Search({}, Serial);
    const auto slow = std::chrono::microseconds(200);
    // Reads of a few entries each that fail after so many, stats a little slow.
    auto readFails = [](int after) {
        Misbehaviour failing{std::chrono::microseconds(50), {}, {}, {}, false};
        failing.readsBeforeFailing = after;
        return failing;
    };
    struct Case {
        const char* what;
        Misbehaviour misbehaviour;
        dos::ExaminePolicy policy;
        bool counterFails;
        int error;
    };
    const Case cases[] = {
        {"a stat on one thread", {{}, {}, {}, {"F123.TXT"}, false}, Serial, false, ENOMEM},
        {"a stat on a pool thread",
         {{}, {}, {}, {"F300.TXT", "F301.TXT"}, false},
         Pool,
         false,
         ENOMEM},
        {"reading the folder", {{}, {}, {}, {}, true}, Pool, false, ENOMEM},
        {"the caller's counter", {slow, {}, {}, {}, false}, Pool, true, ENOMEM},
        {"a stat while the folder is read",
         {{}, {}, {}, {"F100.TXT", "F300.TXT"}, false},
         WhileReading,
         false,
         ENOMEM},
        {"the caller's counter while the folder is read",
         {slow, {}, {}, {}, false},
         WhileReading,
         true,
         ENOMEM},
        {"the first read", readFails(0), WhileReading, false, EIO},
        {"a read before the pool starts", readFails(2), WhileReading, false, EIO},
        {"a read while the pool examines", readFails(12), WhileReading, false, EIO},
        {"a read while a pool of slow stats examines", readFails(12), {0, 0, 100}, false, EIO},
        {"a read on one thread", readFails(12), Serial, false, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.counterFails)
            dos::SetFindProgress([](long, void*) { throw std::bad_alloc(); }, nullptr);
        MakeTree();
        {
            PolicyScope scope(c.policy);
            MisbehavingDisk disk(c.misbehaviour);
            dos::ffblk rec{};
            EXPECT_NE(dos::findfirst("*.*", &rec, Everything), 0);
            EXPECT_EQ(dos::LastFindError(), c.error);
        }
        dos::SetFindProgress(nullptr, nullptr);
        EXPECT_EQ(Search({}, Serial), healthy);
    }
}

// Long names make the first chunk of names grow while the pool examines:
// slow stats keep the examiners inside a stat of a name read earlier, which
// the reader, slow too, must not move under them.
TEST_F(DosFsTest, NamesMovedWhileTheyAreExaminedStayWhereTheExaminersReadThem) {
    std::vector<std::string> described[2];
    // Slow stats from the 20th name on: a pool of small runs.
    const dos::ExaminePolicy policies[] = {Serial, {0, 0, 20, 256}};
    for (int i = 0; i < 600; ++i)
        tree.File(std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i),
                  static_cast<std::size_t>(i));
    for (int p = 0; p < 2; ++p) {
        PolicyScope scope(policies[p]);
        Misbehaviour slow{std::chrono::microseconds(200), {}, {}, {}, false};
        slow.readSlowBy = std::chrono::microseconds(200);
        MisbehavingDisk disk(slow);
        // Without "." and "..": ".." is the shared temporary folder, whose
        // time other tests running beside this one change.
        for (const dos::ffblk& rec : FindAll("*.*", Everything)) {
            std::string name = rec.ff_name;
            if (name != "." && name != "..") described[p].push_back(Describe(rec));
        }
    }
    ASSERT_EQ(described[0].size(), 600u);
    EXPECT_EQ(described[1], described[0]);
}

}  // namespace
