#!/usr/bin/env bash
# Fails when a C or C++ file of the project differs from what clang-format
# (.clang-format at the top) makes of it, and names the files.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h' 2>/dev/null || find src tests fuzz bench examples include -name '*.[ch]' -o -name '*.cpp')
clang-format --dry-run -Werror "${files[@]}"
