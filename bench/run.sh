#!/usr/bin/env bash
# Builds an optimised kova and the benchmark, then prints every figure the
# project watches beside `ls -l` (or the terminal's own count), with the
# machine's core count:
#   wall time at 100,000 and 1,000,000 entries, peak memory at 1,000,000;
#   wall time as a ratio to the floor (a program that only reads the names
#   and stats every entry on 8 threads) at 100,000 mixed entries, a million
#   names on one alias base and a million 8.3 names; KOVA_BEFORE=path runs
#   another build in the same rounds, for figures before and after a change;
#   a 20-file subdirectory of a 100,000-entry parent, plain and long-named,
#   listed from inside and typed from the parent, and how often the parent
#   is read for the long name;
#   a 20-file directory alone (start-up);
#   150,000 names over 1,000 alias bases against as many on one base;
#   10,000 entries with every stat slowed to 1 ms (a preloaded library), in
#   both programs;
#   bytes per Down key in the viewer; the progress counter's updates, on
#   100,000 entries and on 200,000 with every stat slowed to 0.2 ms.
# The large directories are made once under /tmp (each of 1,000,000 takes
# about a minute). Usage: bench/run.sh [rounds]; KOVA=path compares another
# build of the lister.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
# Release: the default build and the package's, what users run.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVALA_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target kova listing_bench listing_floor slow_stat >/dev/null
kova=${KOVA:-$PWD/build-bench/kova}
bench=build-bench/bench/listing_bench
floor=$PWD/build-bench/bench/listing_floor
slow=$PWD/build-bench/bench/libslow_stat.so
echo "kova: $kova"
# Other work on the machine takes cores from kova's examining threads but
# not from ls -l, which uses one: the load is printed to read the ratios by.
echo "cores: $(nproc); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians of $rounds alternated rounds (3 at 1,000,000)"
"$bench" large "$kova" 100000 "$rounds"
"$bench" large "$kova" 1000000 3
"$bench" small "$kova" "$((rounds * 4))"
"$bench" floor "$floor" "$rounds" ${KOVA_BEFORE:+"$KOVA_BEFORE"} "$kova"
echo "load average after the floor rows: $(cut -d' ' -f1-3 /proc/loadavg)"
if command -v strace >/dev/null; then
    parent=/tmp/korvala-bench-100000
    (cd "$parent" && strace -f -qq -e trace=openat,getdents64,close -o /tmp/korvala-bench-strace \
        "$kova" /t /p "Sub Folder" >/dev/null)
    printf "%-44s %s\n" "reads of the parent, Sub Folder typed" \
        "$(python3 bench/parent_reads.py "$parent" /tmp/korvala-bench-strace)"
fi
"$bench" aliases "$kova" 3
KORVALA_STAT_DELAY_US=1000 "$bench" slow "$kova" 10000 1 "$slow"
python3 bench/terminal_bench.py viewer "$kova"
python3 bench/terminal_bench.py progress "$kova" /tmp/korvala-bench-100000
"$bench" make 200000
KORVALA_BENCH_PRELOAD="$slow" KORVALA_STAT_DELAY_US=200 \
    python3 bench/terminal_bench.py progress "$kova" /tmp/korvala-bench-200000
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
