#!/usr/bin/env bash
# cpack from the build directory makes a package that holds the two programs
# and the two manual pages, with a description and the licence.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/kpackXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wanted="usr/bin/kova usr/bin/kovacfg usr/share/man/man1/kova.1 usr/share/man/man1/kovacfg.1 usr/share/doc/korvala/copyright"

if command -v dpkg-deb >/dev/null; then
    cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >/dev/null
    deb=$(ls "$scratch"/*.deb)
    contents=$(dpkg-deb -c "$deb")
    for file in $wanted; do grep -q " \./$file\$" <<<"$contents" || fail "$file is not in the package"; done
    [ "$(dpkg-deb -f "$deb" Package)" = korvala ] || fail "package name"
    description=$(dpkg-deb -f "$deb" Description)
    grep -q "directory lister" <<<"$description" || fail "no description"
    licence=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/korvala/copyright)
    grep -q "MIT License" <<<"$licence" || fail "no licence"
else
    cpack -G TGZ -B "$scratch" --config "$build/CPackConfig.cmake" >/dev/null
    contents=$(tar tzf "$scratch"/*.tar.gz)
    for file in $wanted; do grep -q "/${file#usr/}\$" <<<"$contents" || fail "$file is not in the package"; done
fi
