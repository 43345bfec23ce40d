#!/usr/bin/env bash
# Installs the test tools that are missing, builds everything under
# AddressSanitizer and UBSan in build-test/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKORVALA_TESTS=ON -DKORVALA_SANITIZE=ON
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
# The fuzz targets, a short run of each (skipped with a message without clang).
scripts/fuzz.sh
