#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree does not follow the
# project's .clang-format. Without clang-format it says so and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "format: clang-format is not installed; the format check is skipped"
    exit 0
fi
bad=()
while IFS= read -r file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        bad+=("$file")
    fi
done < <(git ls-files '*.cpp' '*.h')
if [ "${#bad[@]}" -ne 0 ]; then
    echo "format: these files differ from .clang-format (clang-format -i fixes them):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "format: every C++ file follows .clang-format"
