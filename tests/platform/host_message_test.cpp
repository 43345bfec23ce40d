// The host's own messages on standard error, and memory that runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/memory.h"
#include "platform/console/program.h"
#include "tests/support/test_host.h"

namespace {

TEST(HostMessage, BeginsWithTheProgramsOwnNameAndEndsTheLine) {
    struct Case {
        const char* argv0;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"kova", "kova: cannot read X: No such file\n"},
        {"/usr/local/bin/kovacfg", "kovacfg: cannot read X: No such file\n"},
        {"./build/kova", "kova: cannot read X: No such file\n"},
        {"", "cannot read X: No such file\n"},
    };
    for (const Case& c : cases) {
        testhost::StartForTest(25, false);
        dos::SetProgramName(c.argv0);
        dos::HostMessage("cannot read %s: %s", "X", "No such file");
        EXPECT_EQ(testhost::TakeStderr(), c.expected) << c.argv0;
        EXPECT_EQ(testhost::TakeStdout(), "");
    }
}

TEST(TryAllocate, FailsOnceTheHostHasNoMemoryLeft) {
    testhost::StartForTest(25, false);
    testhost::FailAllocationsAfter(2);
    void* first = dos::TryAllocate(16);
    void* second = dos::TryAllocate(16);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(dos::TryAllocate(16), nullptr);
    dos::Release(first);
    dos::Release(second);
    dos::Release(nullptr);
}

}  // namespace
