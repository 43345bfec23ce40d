#!/usr/bin/env bash
# Runs the lister under a ceiling of address space (ulimit -v), from the
# lowest at which three files list up to one that leaves plenty, over a
# folder of many entries. Every run must either list or fail as memory
# failures should: "\rOut of Memory\n" on standard output while the entries
# are read, "<program>: not enough memory" on standard error before that,
# status 1 either way, never an abort. The many entries are made anew, as
# the folder is removed at the end.
# Usage: memory_scan.sh KOVA [ENTRIES]
set -u
kova=$1
entries=${2:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/three" "$work/many"
touch "$work/three/a" "$work/three/b" "$work/three/c"
# Long host names, so that every entry has an alias and /1 its long name.
(cd "$work/many" && seq -f "entry number %06g.txt" 1 "$entries" | xargs touch)

# The status of one run under `limit` KB; its output in $work/out and
# $work/err.
run() {
    local limit=$1
    shift
    (ulimit -v "$limit" && exec "$kova" "$@") >"$work/out" 2>"$work/err"
    echo $?
}

# Whether three files fail to list under `limit` KB.
three_fail() {
    (ulimit -v "$1" && exec "$kova" /t "$work/three" >/dev/null 2>&1) || return 0
    return 1
}

start=1024
while three_fail "$start"; do
    start=$((start + 256))
    if [ "$start" -gt 65536 ]; then
        echo "three files never listed"
        exit 1
    fi
done
echo "three files list from $start KB"

name=$(basename "$kova")
failures=0
# Fine steps where reading the folder runs out, coarse ones beyond.
limits() {
    seq "$start" 256 $((start + 8192))
    seq $((start + 12288)) 4096 $((start + 131072))
}

for options in /t /1; do
    for limit in $(limits); do
        status=$(run "$limit" "$options" "$work/many")
        [ "$status" = 0 ] && [ ! -s "$work/err" ] && continue
        # Near the start the shell or the loader may find no room to start
        # the program at all: nothing of the program's was run.
        case $status in 2 | 126 | 127) grep -q "^$name:" "$work/err" || continue ;; esac
        if [ "$status" = 1 ]; then
            [ "$(cat "$work/out")" = $'\rOut of Memory' ] && [ ! -s "$work/err" ] && continue
            # Before the entries are read is where three files fail too.
            [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "$name: not enough memory" ] &&
                three_fail "$limit" && continue
        fi
        echo "$options at $limit KB: status $status"
        echo "  out: $(head -c 200 "$work/out" | od -c | head -3)"
        echo "  err: $(head -c 300 "$work/err")"
        failures=$((failures + 1))
    done
done
[ "$failures" = 0 ] && echo "every run listed or said it ran out of memory"
[ "$failures" = 0 ]
