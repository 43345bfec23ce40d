#!/usr/bin/env bash
# The manual pages: their macros checked by groff (and mandoc where it is
# there), so that a broken macro fails; every option of kova's help screen
# described in kova.1.
# Usage: manpages_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v groff >/dev/null || fail "groff is missing: scripts/install-deps.sh --test installs it (package groff-base)"

for page in "$source"/man/kova.1 "$source"/man/kovacfg.1; do
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed on $page: $warnings"
    [ -z "$warnings" ] || fail "groff warns on $page:
$warnings"
    if command -v mandoc >/dev/null; then
        lint=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc lint on $page:
$lint"
    fi
done

# Options as the help screen names them.
source "$source/tests/install/help_options.sh"
mapfile -t options < <(help_options "$build/kova")
[ ${#options[@]} -ge 10 ] || fail "no options read from kova's help screen"
# The page as text, its "\-" as the minus it shows.
text=$(sed 's/\\-/-/g' "$source/man/kova.1")
for option in "${options[@]}"; do
    grep -qE -- "(^|[ \"(])$option([ ,\"]|$)" <<<"$text" || fail "kova.1 does not describe $option"
done
