#!/usr/bin/env bash
# Build Corvalen with its tests (installing what it needs) and run the whole suite.
# The suite gets a temporary folder of its own, which it must leave empty.
set -euo pipefail
cd "$(dirname "$0")"
export CORVALEN_EXTRA_PACKAGES="tmux xvfb xauth x11-utils xdotool xterm xfonts-base matchbox-window-manager python3-ephem python3-pil ${CORVALEN_EXTRA_PACKAGES:-}"
./tools/setup.sh
scratch=$(mktemp -d)
# Outside a login session there is no runtime folder, and the sound server's
# client, which the window opens, keeps its own in TMPDIR instead: it gets a
# folder apart from what the suite must leave empty.
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR=$runtime
fi
status=0
TMPDIR=$scratch ctest --test-dir "${CORVALEN_BUILD_DIR:-build}" --output-on-failure -j "${CORVALEN_JOBS:-$(nproc)}" ||
  status=$?
left=$(ls -A "$scratch")
if [ -n "$left" ]; then
  echo "The tests left these in their temporary folder:"
  echo "$left"
  [ "$status" -ne 0 ] || status=1
fi
# What a test left may be a folder it made unwritable.
chmod -R u+rwX "$scratch"
rm -rf "$scratch" ${runtime:+"$runtime"}
exit "$status"
