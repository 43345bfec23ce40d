#!/usr/bin/env bash
# cpack from the build directory makes a package that holds the two programs,
# their compressed manual pages, the licence, the changelog and the shell
# completions, with a description. Where lintian is installed, a release build's package passes
# it: no error and no warning.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d /tmp/kpackXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wanted="usr/bin/kova usr/bin/kovacfg usr/share/man/man1/kova.1.gz usr/share/man/man1/kovacfg.1.gz
usr/share/doc/korvala/copyright usr/share/doc/korvala/changelog.gz
usr/share/bash-completion/completions/kova usr/share/zsh/vendor-completions/_kova
usr/share/fish/vendor_completions.d/kova.fish"

if ! command -v dpkg-deb >/dev/null; then
    cpack -G TGZ -B "$scratch" --config "$build/CPackConfig.cmake" >/dev/null
    contents=$(tar tzf "$scratch"/*.tar.gz)
    for file in $wanted; do grep -q "/${file#usr/}\$" <<<"$contents" || fail "$file is not in the package"; done
    exit 0
fi

cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$scratch"/*.deb)
contents=$(dpkg-deb -c "$deb")
for file in $wanted; do grep -q " \./$file\$" <<<"$contents" || fail "$file is not in the package"; done
[ "$(dpkg-deb -f "$deb" Package)" = korvala ] || fail "package name"
grep -q "<.*@.*>" <<<"$(dpkg-deb -f "$deb" Maintainer)" || fail "the maintainer has no address"
description=$(dpkg-deb -f "$deb" Description)
grep -q "directory lister" <<<"$description" || fail "no description"
licence=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/korvala/copyright)
grep -q "MIT License" <<<"$licence" || fail "no licence"
page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/kova.1.gz | gzip -dc)
grep -q "^.SH EXIT STATUS" <<<"$page" || fail "the packaged kova.1 is not the manual page"

command -v lintian >/dev/null || { echo "lintian is not installed: the package is not linted"; exit 0; }
# The release build, as a packager makes it: the test build carries sanitizers.
release=$scratch/release
cmake -S "$source" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release" -j "${JOBS:-2}" >/dev/null
cpack -G DEB -B "$scratch/package" --config "$release/CPackConfig.cmake" >/dev/null
deb=$(ls "$scratch"/package/*.deb)
# The C++ runtime is linked in: only the C library is asked of the system.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "^libc6" <<<"$depends" && ! grep -qE "libstdc|libgcc" <<<"$depends" ||
    fail "Depends names what the programs do not load: $depends"
report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian finds what a packager must fix:
$report"
