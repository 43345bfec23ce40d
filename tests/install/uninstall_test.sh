#!/usr/bin/env bash
# The uninstall target leaves a prefix as it was before the install: into an
# empty one (nothing left, share/doc/korvala included) and into one that
# already holds other programs and pages (those stay, with their folders).
# Usage: uninstall_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/kunstXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

listing() { (cd "$1" && find . | sort); }

empty=$scratch/empty
busy=$scratch/busy
mkdir -p "$empty" "$busy/bin" "$busy/share/man/man1" "$busy/share/doc/other"
: >"$busy/bin/other"
: >"$busy/share/man/man1/other.1.gz"
: >"$busy/share/doc/other/copyright"
for prefix in "$empty" "$busy"; do
    before=$(listing "$prefix")
    cmake --install "$build" --prefix "$prefix" >/dev/null
    [ -f "$prefix/share/doc/korvala/copyright" ] || fail "nothing was installed into $prefix"
    cmake --build "$build" --target uninstall >/dev/null
    after=$(listing "$prefix")
    [ "$after" = "$before" ] || fail "uninstall left $prefix changed:
$(diff <(echo "$before") <(echo "$after"))"
done
