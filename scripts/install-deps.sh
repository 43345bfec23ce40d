#!/usr/bin/env bash
# Installs from Debian's packages whatever is missing: the build tools (CMake
# 3.20+, make and a C++20 compiler: g++ 12 or clang 14) by default; with
# --test also what the tests need (GoogleTest, tmux, GNU screen, groff, clang
# with libFuzzer, clang-format, lintian).
# zsh and fish come with --test too, for the syntax check of their completions.
# Nothing already there is installed again. Where it cannot install (no apt-get, not root and no
# sudo), it names the packages to install and fails.
# Usage: scripts/install-deps.sh [--test]
set -euo pipefail

tests=0
case "${1:-}" in
    "") ;;
    --test) tests=1 ;;
    *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

packages=()
reasons=()
missing() { packages+=("$1"); reasons+=("$1 ($2)"); }

# True when version $1 is at least $2.
at_least() { [ "$(printf '%s\n%s\n' "$2" "$1" | sort -V | head -1)" = "$2" ]; }

has_cmake() { command -v cmake >/dev/null && at_least "$(cmake --version | awk 'NR==1 {print $3}')" 3.20; }
has_compiler() {
    { command -v g++ >/dev/null && at_least "$(g++ -dumpfullversion -dumpversion)" 12; } ||
        { command -v clang++ >/dev/null && at_least "$(clang++ -dumpversion)" 14; }
}
has_fuzzer() { compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' >/dev/null; }

has_cmake || missing cmake "CMake 3.20 or newer"
command -v make >/dev/null || missing make "make, which CMake's build files drive"
has_compiler || missing g++ "a C++20 compiler: g++ 12 or newer"
if [ "$tests" -eq 1 ]; then
    [ -f /usr/include/gtest/gtest.h ] || missing libgtest-dev "GoogleTest"
    command -v tmux >/dev/null || missing tmux "the terminal tests"
    command -v screen >/dev/null || missing screen "the GNU screen run of the terminal tests"
    command -v groff >/dev/null || missing groff-base "the manual-page check"
    command -v clang++ >/dev/null || missing clang "the fuzz targets"
    has_fuzzer || missing libclang-rt-dev "libFuzzer for the fuzz targets"
    command -v clang-format >/dev/null || missing clang-format "the format check"
    command -v lintian >/dev/null || missing lintian "the package check"
    command -v zsh >/dev/null || missing zsh "the zsh completion's syntax check"
    command -v fish >/dev/null || missing fish "the fish completion's syntax check"
fi
[ ${#packages[@]} -eq 0 ] && exit 0

give_up() {
    echo "$0: $1" >&2
    echo "Missing: ${reasons[*]}" >&2
    echo "Install them with: apt-get install ${packages[*]}" >&2
    exit 1
}

command -v apt-get >/dev/null || give_up "this is no Debian-like system (no apt-get)."
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || give_up "installing needs root, and sudo is not there."
    sudo=(sudo)
fi
echo "$0: installing ${packages[*]}" >&2
"${sudo[@]}" apt-get update -qq || give_up "apt-get update failed."
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${packages[@]}" ||
    give_up "apt-get install failed."
