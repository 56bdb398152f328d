#!/usr/bin/env bash
# Lint: Debian's shellcheck over every shell script the repository tracks (by
# its .sh name or its shell #! line), following what each script sources.
# Every finding fails, at every severity.
#   tools/check_shell.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install_packages.sh shellcheck

scripts=()
while IFS= read -r -d '' file; do
  case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 -- "$file" 2>/dev/null | grep -qE '^#!.*(/|env )(ba|da)?sh( |$)' && scripts+=("$file") ;;
  esac
done < <(git ls-files -z)

echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p'): ${#scripts[@]} scripts"
shellcheck --external-sources "${scripts[@]}"
echo "shellcheck: no findings"
