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

// A path from the host reaches standard error as the listing would show
// its name: no byte of it acts on the terminal, and under a locale that is
// not UTF-8 nothing above 127 goes out at all (0x9B would be CSI there).
TEST(HostMessage, NamesNeverActOnTheTerminal) {
    struct Case {
        const char* name;
        std::string path;
        std::string utf8;   // shown under a UTF-8 locale
        std::string ascii;  // and under any other
    };
    const std::vector<Case> cases = {
        {"plain", "/tmp/a b", "/tmp/a b", "/tmp/a b"},
        {"title sequence", "e\x1b]0;OWNED\a", "e\u2190]0;OWNED\u2022", "e?]0;OWNED?"},
        {"line end, tab, delete", "a\nb\tc\x7f", "a\u25d9b\u25cbc\u2302", "a?b?c?"},
        {"C1 CSI in UTF-8", "x\u009b2J", "x_2J", "x?2J"},
        {"box character then CSI bytes", "x\u255b2J", "x\u255b2J", "x?2J"},
        {"raw 0x9b",
         "x\x9b"
         "2J",
         "x_2J", "x?2J"},
        {"invalid and overlong UTF-8", "\xc0\xaf\xff\xe2\x95", "_____", "?????"},
        {"accented", "caf\u00e9", "caf\u00e9", "caf?"},
    };
    for (const Case& c : cases) {
        for (bool utf8 : {true, false}) {
            testhost::StartForTest(25, false);
            testhost::SetLocaleUtf8(utf8);
            dos::SetProgramName("kova");
            dos::HostMessage("cannot read %s: %s", c.path.c_str(), "Permission denied");
            EXPECT_EQ(testhost::TakeStderr(),
                      "kova: cannot read " + (utf8 ? c.utf8 : c.ascii) + ": Permission denied\n")
                << c.name << (utf8 ? " (UTF-8)" : " (8-bit)");
        }
    }
    testhost::SetLocaleUtf8(true);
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
