#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# short while (FUZZ_SECONDS, 20 by default), all at once, seeded from the
# checked-in corpus in tests/fuzz/corpus/. New inputs stay in build-fuzz/;
# an input that breaks a target is kept there and named, and the run fails.
# Without clang (FUZZ_CXX names another) or its libFuzzer it says so and does
# nothing. JOBS caps the compilers run at once (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
cxx="${FUZZ_CXX:-clang++}"
if ! command -v "$cxx" >/dev/null; then
    echo "fuzz: $cxx is not installed; the fuzz targets are skipped (their corpus still replays under ctest)"
    exit 0
fi
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! echo "$probe" | "$cxx" -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
    echo "fuzz: $cxx has no libFuzzer; the fuzz targets are skipped (scripts/install-deps.sh --test installs it)"
    exit 0
fi
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -le 8 ] || jobs=8
mkdir -p build-fuzz
if ! { cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
        -DKORVALA_FUZZ=ON -DKORVALA_WERROR="${KORVALA_WERROR:-OFF}" && cmake --build build-fuzz -j "$jobs"; } >build-fuzz/build.log 2>&1; then
    echo "fuzz: the fuzz build failed (build-fuzz/build.log):"
    grep -E 'error|Error' build-fuzz/build.log | head -20
    exit 1
fi

# The build names its targets: the list lives in tests/fuzz/CMakeLists.txt.
mapfile -t targets <build-fuzz/fuzz/targets
pids=()
for target in "${targets[@]}"; do
    # Absolute paths: a target may change its working directory.
    work="$PWD/build-fuzz/runs/$target"
    rm -rf "$work"
    mkdir -p "$work/new" "$work/artifacts"
    # The checked-in corpus is read, never written: new inputs go to new/.
    # The timeout is for hangs: a directory of 200,000 generated names takes
    # some 10 s under the sanitizers when all targets share two cores.
    build-fuzz/fuzz/"${target}_fuzz" "$work/new" "$PWD/tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -print_final_stats=1 -timeout=60 -rss_limit_mb=2048 \
        -artifact_prefix="$work/artifacts/" >"$work/log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    work="build-fuzz/runs/$target"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
        cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/log" | tail -1)
        echo "fuzz: $target clean for ${seconds}s: $runs runs, $rate exec/s, $cov"
    else
        failed=1
        echo "fuzz: $target FAILED; the input is in $work/artifacts/, the log in $work/log:"
        grep -E 'ERROR|property does not hold|SUMMARY|Test unit written' "$work/log" | head -5
    fi
done
exit "$failed"
