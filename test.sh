#!/usr/bin/env bash
# Build Corvalen with its tests (installing what it needs) and run the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
export CORVALEN_EXTRA_PACKAGES="tmux xvfb xauth x11-utils xdotool xterm xfonts-base matchbox-window-manager python3-ephem python3-pil ${CORVALEN_EXTRA_PACKAGES:-}"
./tools/setup.sh
ctest --test-dir "${CORVALEN_BUILD_DIR:-build}" --output-on-failure -j "${CORVALEN_JOBS:-$(nproc)}"
