#!/usr/bin/env bash
# Installs the test tools that are missing, builds everything under
# AddressSanitizer and UBSan in build-test/ and runs every test.
# JOBS sets how many compilers and tests run at once (default: every core);
# KORVALA_WERROR=ON makes warnings errors, as CI has it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
scripts/install-deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKORVALA_TESTS=ON -DKORVALA_SANITIZE=ON \
    -DKORVALA_WERROR="${KORVALA_WERROR:-OFF}"
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"
# The fuzz targets, a short run of each (skipped with a message without clang).
JOBS="$jobs" scripts/fuzz.sh
