// The monotonic clock behind host::NowMillis, replaceable by tests.
#include "platform/console/clock.h"

#include <ctime>

namespace host {

namespace {

long long RealNowMillis() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

Clock Current = RealNowMillis;

}  // namespace

long long NowMillis() {
    return Current();
}

void InstallClock(Clock clock) {
    Current = clock != nullptr ? clock : RealNowMillis;
}

}  // namespace host
