// The file-system tests' fixture, which makes a scratch tree C:'s current
// directory, and searches gathered whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/examine.h"
#include "tests/common/dos_time.h"
#include "tests/common/temp_tree.h"

namespace dosfs_test {

using testkit::DosDate;
using testkit::DosTime;
using testkit::FixedTime;
using testkit::LocalTime;
using testkit::TempTree;

// C:'s current directory is the tree for the length of a test.
class DosFsTest : public testing::Test {
  protected:
    void SetUp() override { dos::SetHostCurrentDir(tree.root); }
    void TearDown() override { dos::SetHostCurrentDir("."); }

    TempTree tree;
};

// The find service's examining policy set for the length of a scope.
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

// Every record a search delivers, in order.
inline std::vector<dos::ffblk> FindAll(const std::string& pattern, int mask) {
    std::vector<dos::ffblk> found;
    dos::ffblk rec{};
    for (int done = dos::findfirst(pattern.c_str(), &rec, mask); done == 0;
         done = dos::findnext(&rec))
        found.push_back(rec);
    return found;
}

inline std::vector<std::string> NamesOf(const std::vector<dos::ffblk>& records) {
    std::vector<std::string> names;
    for (const dos::ffblk& rec : records) names.push_back(rec.ff_name);
    return names;
}

inline std::vector<std::string> FindNames(const std::string& pattern, int mask) {
    return NamesOf(FindAll(pattern, mask));
}

}  // namespace dosfs_test
