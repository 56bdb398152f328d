#!/usr/bin/env bash
# Build Corvalen with its tests (installing what it needs) and run the whole suite.
# The suite gets a temporary folder of its own, which it must leave empty.
set -euo pipefail
cd "$(dirname "$0")"
export CORVALEN_EXTRA_PACKAGES="tmux xvfb xauth x11-utils xdotool xterm xfonts-base matchbox-window-manager python3-ephem python3-pil ${CORVALEN_EXTRA_PACKAGES:-}"
./tools/setup.sh
scratch=$(mktemp -d)
status=0
TMPDIR=$scratch ctest --test-dir "${CORVALEN_BUILD_DIR:-build}" --output-on-failure -j "${CORVALEN_JOBS:-$(nproc)}" ||
  status=$?
left=$(ls -A "$scratch")
rm -rf "$scratch"
if [ -n "$left" ]; then
  echo "The tests left these in their temporary folder:"
  echo "$left"
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
