// Searches over a host file system that misbehaves: a stat that is slow, one
// that fails, an entry removed between its name being read and its being
// examined. Whatever the host does, a search lists every name it read, each
// with what is known of it, in the order of one serial pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/misbehaving_disk.h"
#include "tests/platform/dosfs_tree.h"

namespace {

using dosfs_test::DosFsTest;
using dosfs_test::FindAll;
using testkit::MisbehavingDisk;
using testkit::Misbehaviour;

constexpr int Everything = 0x37;

class PolicyScope {
  public:
    explicit PolicyScope(dos::ExaminePolicy policy) : saved(dos::CurrentExaminePolicy()) {
        dos::SetExaminePolicy(policy);
    }
    ~PolicyScope() { dos::SetExaminePolicy(saved); }
    PolicyScope(const PolicyScope&) = delete;
    PolicyScope& operator=(const PolicyScope&) = delete;

  private:
    dos::ExaminePolicy saved;
};

const dos::ExaminePolicy Serial = {1, 0};
const dos::ExaminePolicy Pool = {4, 0};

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
        for (int i = 0; i < 40; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%02d.TXT", i);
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
        return described;
    }

    bool madeFolders = false;
};

TEST_F(MisbehavingDiskTest, EveryNameListedWithWhatIsKnownInTheOrderOfOneSerialPass) {
    const std::vector<std::string> healthy = Search({}, Serial);
    ASSERT_EQ(healthy.size(), 40u + 2u);
    struct Case {
        const char* what;
        Misbehaviour misbehaviour;
        // entry index in `healthy` -> what it becomes
        std::vector<std::pair<std::size_t, std::string>> changed;
    };
    const std::vector<Case> cases = {
        {"slow", {std::chrono::microseconds(300), {}, {}}, {}},
        {"failing",
         {{}, {"F07.TXT", "SUB2"}, {}},
         {{7, Unknown("F07.TXT", dos::FA_ARCH)}, {41, Unknown("SUB2", dos::FA_DIREC)}}},
        {"vanishing",
         {{}, {}, {"F00.TXT", "F13.TXT", "F39.TXT"}},
         {{0, Unknown("F00.TXT", dos::FA_ARCH)},
          {13, Unknown("F13.TXT", dos::FA_ARCH)},
          {39, Unknown("F39.TXT", dos::FA_ARCH)}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> want = healthy;
        for (const auto& [index, becomes] : c.changed) want[index] = becomes;
        EXPECT_EQ(Search(c.misbehaviour, Serial), want) << c.what << ", one thread";
        EXPECT_EQ(Search(c.misbehaviour, Pool), want) << c.what << ", a pool";
    }
}

}  // namespace
