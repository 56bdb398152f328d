#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the Debian packages the build needs
# (only those missing), then configure and build with CMake in build/ (Release).
set -euo pipefail

packages=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev
          libncurses-dev libpng-dev zlib1g-dev libgif-dev unifont console-setup-linux
          tmux man-db desktop-file-utils
          ${CORVALEN_EXTRA_PACKAGES:-})

"$(dirname "$0")/install_packages.sh" "${packages[@]}"

build_dir=${CORVALEN_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${CORVALEN_BUILD_TYPE:-Release} ${CORVALEN_CMAKE_ARGS:-}
cmake --build "$build_dir" -j "${CORVALEN_JOBS:-$(nproc)}"
