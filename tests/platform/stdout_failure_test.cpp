// Standard output that cannot be written: the program ends at once, with a
// message and status 1, or quietly when the reader went away.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/program.h"
#include "tests/common/exit_status.h"
#include "tests/support/test_host.h"

namespace {

struct FailureCase {
    int error;
    int status;
    std::string message;
};

const std::vector<FailureCase>& FailureCases() {
    static const std::vector<FailureCase> cases = {
        {ENOSPC, 1, "kova: cannot write standard output: No space left on device\n"},
        {EBADF, 1, "kova: cannot write standard output: Bad file descriptor\n"},
        {EIO, 1, "kova: cannot write standard output: Input/output error\n"},
        {EPIPE, 141, ""},
    };
    return cases;
}

void StartFailing(int error, bool stdoutIsScreen) {
    testhost::StartForTest(25, stdoutIsScreen);
    dos::SetProgramName("kova");
    testhost::FailStdoutWith(error);
}

// Gathered output fails when it is written: before a key wait, a pause, or
// at once when it lands on the screen.
TEST(StdoutFailure, EndsTheProgramWhereTheWriteFails) {
    for (const FailureCase& c : FailureCases()) {
        SCOPED_TRACE(c.error);
        StartFailing(c.error, true);
        EXPECT_EQ(testkit::ExitStatusOf([] { dos::printf("x\n"); }), c.status);
        EXPECT_EQ(testhost::TakeStderr(), c.message);

        StartFailing(c.error, false);
        dos::printf("gathered\n");
        EXPECT_EQ(testhost::TakeStderr(), "") << "nothing written yet";
        testhost::ScriptKeys("q");
        EXPECT_EQ(testkit::ExitStatusOf([] { dos::getch(); }), c.status);
        EXPECT_EQ(testhost::TakeStderr(), c.message);

        StartFailing(c.error, false);
        dos::printf("gathered\n");
        EXPECT_EQ(testkit::ExitStatusOf([] { dos::sleep(1); }), c.status);
        EXPECT_EQ(testhost::SleptSeconds(), 0) << "ended before the wait";
    }
}

// One message however many writes follow the failure.
TEST(StdoutFailure, TellsTheFailureOnce) {
    StartFailing(ENOSPC, true);
    for (int i = 0; i < 3; ++i) testkit::ExitStatusOf([] { dos::printf("x\n"); });
    EXPECT_EQ(testhost::TakeStderr(), FailureCases()[0].message);
}

}  // namespace
