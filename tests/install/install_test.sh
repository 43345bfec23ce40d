#!/usr/bin/env bash
# Installs the build into a scratch prefix (and through DESTDIR, and
# stripped) and uses the installed pair as a user would: kova on a small
# tree, kovacfg from another directory with its keys on a pipe, patching the
# kova beside it; an install over that kova keeps its colours, one over a
# file that is no lister replaces it.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/kinstXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/p
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/kova bin/kovacfg share/man/man1/kova.1.gz share/man/man1/kovacfg.1.gz \
    share/bash-completion/completions/kova share/zsh/vendor-completions/_kova \
    share/fish/vendor_completions.d/kova.fish; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/kova" ] && [ -x "$prefix/bin/kovacfg" ] || fail "the programs are not executable"

# A packager's staged install lands under DESTDIR with the prefix inside it.
DESTDIR=$scratch/stage cmake --install "$build" --prefix /usr >/dev/null
[ -f "$scratch/stage/usr/bin/kova" ] && [ -f "$scratch/stage/usr/share/man/man1/kovacfg.1.gz" ] ||
    fail "DESTDIR is not honoured"

# A stripped install, as packagers make it, carries no debug information.
cmake --install "$build" --prefix "$scratch/stripped" --strip >/dev/null
if command -v readelf >/dev/null; then
    for program in kova kovacfg; do
        if readelf -S "$scratch/stripped/bin/$program" | grep -q debug_info; then
            fail "--strip left debug information in $program"
        fi
    done
fi

# The installed lister on a small tree, into a pipe.
tree=$scratch/tree
mkdir -p "$tree/sub"
printf 'hello\n' > "$tree/a.txt"
printf 'int x;\n' > "$tree/b.c"
listing=$(cd "$tree" && "$prefix/bin/kova" /t /p </dev/null)
for text in "Korvala 1.0a" "Path: C:" "a        txt" "b        c" "sub" "<DIR>" "files totaling" \
    "bytes available on drive C:"; do
    grep -qF -- "$text" <<<"$listing" || fail "kova /t /p lacks '$text':
$listing"
done

# The installed tool, run elsewhere: slot 1 (EXE) to colour 4, save.
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"
colours() { grep -ao 'kOrVaLaClR=[0-9a-fA-F]*' "$1" | head -1; }
[ "$(colours "$prefix/bin/kova")" = "kOrVaLaClR=7BACFF3E91625DDD7777788D" ] || fail "unexpected shipped colours"
status=0
(cd "$elsewhere" && printf '1\r1\r4\r3\r' | setsid "$prefix/bin/kovacfg" >/dev/null 2>"$scratch/errors") || status=$?
[ "$status" -eq 0 ] || fail "kovacfg ended with $status: $(cat "$scratch/errors")"
[ "$(colours "$prefix/bin/kova")" = "kOrVaLaClR=74acff3e91625ddd7777788d" ] || fail "kovacfg did not patch the kova beside it"
listing=$("$prefix/bin/kova" /t /p "$tree" </dev/null)
grep -qF "files totaling" <<<"$listing" || fail "the patched kova does not run"

# A rebuild or an upgrade installed over it keeps the user's colours, and a
# staged install (a package in the making) ships the table as it is.
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(colours "$prefix/bin/kova")" = "kOrVaLaClR=74acff3e91625ddd7777788d" ] || fail "an install over kova lost its colours"
cp "$prefix/bin/kova" "$scratch/stage/usr/bin/kova"
DESTDIR=$scratch/stage cmake --install "$build" --prefix /usr >/dev/null
[ "$(colours "$scratch/stage/usr/bin/kova")" = "kOrVaLaClR=7BACFF3E91625DDD7777788D" ] ||
    fail "a staged install kept the colours of the file it replaced"

# A file that only looks like a lister (its colour marker not where the
# block puts it) or is none at all is replaced as it is.
for old in "kOrVaLaClR=74acff3e91625ddd7777788d" "#!/bin/sh"; do
    printf '%s\n' "$old" > "$prefix/bin/kova"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    [ "$(colours "$prefix/bin/kova")" = "kOrVaLaClR=7BACFF3E91625DDD7777788D" ] ||
        fail "an install over '$old' did not ship the table as it is"
done
