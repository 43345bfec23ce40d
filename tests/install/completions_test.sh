#!/usr/bin/env bash
# The shell completions: bash's driven as bash drives it (every option of
# kova's help screen after "kova /", the reversed sorts after "kova /-",
# --help and --version, a path with a blank as the user typed it); zsh's and
# fish's checked by their own shells where those are installed.
# Usage: completions_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d /tmp/kcompXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$source/completions/kova.bash"
source "$source/tests/install/help_options.sh"

# What _kova (or _kovacfg) offers for the command line's words, the last
# being completed, one a line.
complete_words() {
    local function=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
    printf '%s\n' "${COMPREPLY[@]}"
}

# offers WORDS... : EXPECTED...: each expected word is among the offers.
offers() {
    local words=() function=_kova
    while [ "$1" != ":" ]; do words+=("$1"); shift; done
    shift
    [ "${words[0]}" = kovacfg ] && function=_kovacfg
    local offered
    offered=$(complete_words "$function" "${words[@]}")
    for wanted in "$@"; do
        grep -qxF -- "$wanted" <<<"$offered" || fail "'${words[*]}' does not offer '$wanted':
$offered"
    done
}
# offers_none WORDS... : UNWANTED...
offers_none() {
    local words=()
    while [ "$1" != ":" ]; do words+=("$1"); shift; done
    shift
    local offered
    offered=$(complete_words _kova "${words[@]}")
    for unwanted in "$@"; do
        ! grep -qxF -- "$unwanted" <<<"$offered" || fail "'${words[*]}' offers '$unwanted'"
    done
}

mapfile -t options < <(help_options "$build/kova")
[ ${#options[@]} -ge 10 ] || fail "no options read from kova's help screen"
offers kova / : "${options[@]}" "/?"
offers kova /- : /-n /-e /-d /-s
offers_none kova /- : /n /p
offers kova -- : --help --version
offers kova --v : --version
offers kovacfg -- : --help --version

# Paths: a blank typed escaped or inside quotes, and a directory.
mkdir -p "$scratch/my dir" "$scratch/other"
: >"$scratch/my file.txt"
cd "$scratch"
offers kova 'my\ d' : "my dir"
offers kova '"my f' : "my file.txt"
offers kova /s 'm' : "my dir" "my file.txt"
offers kova "$scratch/o" : "$scratch/other"
offers_none kova "$scratch/o" : /o

for shell_file in zsh:_kova fish:kova.fish; do
    shell=${shell_file%%:*}
    file=$source/completions/${shell_file#*:}
    if command -v "$shell" >/dev/null; then
        errors=$("$shell" -n "$file" 2>&1) || fail "$shell -n $file: $errors"
    else
        echo "$shell is not installed: ${file##*/} is not checked"
    fi
done
if command -v fish >/dev/null; then
    offered=$(fish -c "source '$source/completions/kova.fish'; complete -C 'kova /-'")
    grep -q "^/-d	" <<<"$offered" || fail "fish does not offer /-d with its meaning:
$offered"
fi
