// How a program's body ends: the exit status and what standard error says,
// whether it returns, exits from deep inside or fails with an exception.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/program.h"
#include "tests/support/test_host.h"

namespace {

// As a step of a program exits, far from its body.
void StepThatExits() {
    dos::ProgramExit(3);
}

TEST(CallBody, EveryEndGivesItsStatusAndOnlyFailuresSpeak) {
    struct Case {
        const char* name;
        int (*body)(int, char**);
        int status;
        std::string stderrText;
    };
    const std::vector<Case> cases = {
        {"returns 0", [](int, char**) { return 0; }, 0, ""},
        {"returns 2", [](int, char**) { return 2; }, 2, ""},
        {"exits deep inside",
         [](int, char**) {
             StepThatExits();
             return 0;
         },
         3, ""},
        {"throws a runtime error",
         [](int, char**) -> int { throw std::runtime_error("cannot go on"); }, 1,
         "kova: cannot go on\n"},
        {"runs out of memory", [](int, char**) -> int { throw std::bad_alloc(); }, 1,
         "kova: not enough memory\n"},
        {"throws something unnamed", [](int, char**) -> int { throw 7; }, 1, ""},
    };
    for (const Case& c : cases) {
        testhost::StartForTest(25, false);
        dos::SetProgramName("kova");
        char name[] = "kova";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(dos::CallBody(1, argv, c.body), c.status) << c.name;
        EXPECT_EQ(testhost::TakeStderr(), c.stderrText) << c.name;
    }
}

}  // namespace
