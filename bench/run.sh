#!/usr/bin/env bash
# Builds an optimised kova and the benchmark, then prints every figure the
# project watches beside `ls -l` (or the terminal's own count), with the
# machine's core count:
#   wall time at 100,000 and 1,000,000 entries, peak memory at 1,000,000;
#   a 20-file subdirectory of a 100,000-entry parent, plain and long-named;
#   a 20-file directory alone (start-up);
#   bytes per Down key in the viewer; the progress counter's updates.
# The large directories are made once under /tmp (the 1,000,000 one takes
# about a minute). Usage: bench/run.sh [rounds]; KOVA=path compares another
# build of the lister.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVALA_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target kova listing_bench >/dev/null
kova=${KOVA:-$PWD/build-bench/kova}
bench=build-bench/bench/listing_bench
echo "kova: $kova"
# Other work on the machine takes cores from kova's examining threads but
# not from ls -l, which uses one: the load is printed to read the ratios by.
echo "cores: $(nproc); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians of $rounds alternated rounds (3 at 1,000,000)"
"$bench" large "$kova" 100000 "$rounds"
"$bench" large "$kova" 1000000 3
"$bench" small "$kova" "$((rounds * 4))"
python3 bench/terminal_bench.py viewer "$kova"
python3 bench/terminal_bench.py progress "$kova"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
