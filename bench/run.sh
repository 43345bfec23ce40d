#!/usr/bin/env bash
# Builds an optimised kova and the benchmark, then lists a directory of
# 100,000 entries with kova and with `ls -l`, side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVALA_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target listing_bench
build-bench/bench/listing_bench "${1:-100000}" "${2:-5}"
