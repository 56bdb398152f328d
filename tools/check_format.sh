#!/usr/bin/env bash
# The C++ sources against .clang-format, with Debian's clang-format: lists
# every file whose layout differs and fails, changing nothing. With --fix it
# formats them in place instead.
#   tools/check_format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install_packages.sh clang-format

mode=(--dry-run --Werror)
if [ "${1:-}" = --fix ]; then mode=(-i); fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.inc' '*.cc')
echo "$(clang-format --version): ${#files[@]} files"
printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" clang-format --style=file "${mode[@]}"
echo "clang-format: every file as .clang-format lays it out"
