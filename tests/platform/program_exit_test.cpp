// How a program ends.
#include <gtest/gtest.h>

#include "platform/console/program.h"

namespace {

TEST(ProgramExit, ThrowsTheStatusForRunProgramToReturn) {
    for (int status : {0, 1, 3}) {
        try {
            dos::ProgramExit(status);
            FAIL() << "ProgramExit returned";
        } catch (const dos::ProgramEnd& end) {
            EXPECT_EQ(end.status, status);
        }
    }
}

}  // namespace
