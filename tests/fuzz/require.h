// The fuzz targets' check: a property that does not hold names itself on
// standard error and aborts, which libFuzzer and the corpus replay both
// report as a failing input.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void FuzzCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
    std::abort();
}

// A macro, so that the message carries the condition's text and its line.
#define FUZZ_REQUIRE(condition) \
    ((condition) ? static_cast<void>(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))
