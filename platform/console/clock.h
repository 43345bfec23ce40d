// A monotonic clock for pacing what the programs show (a progress counter
// need not reach the terminal more often than the eye can follow). Tests
// install a clock of their own so that pacing is checked without waiting.
#pragma once

namespace host {

// Milliseconds since some fixed moment; never goes back.
long long NowMillis();

using Clock = long long (*)();
// Replaces the clock; nullptr puts the real one back.
void InstallClock(Clock clock);

}  // namespace host
