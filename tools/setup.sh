#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the Debian packages the build needs
# (only those missing), then configure and build with CMake in build/ (Release).
set -euo pipefail

# The further packages and CMake arguments are words apart, as given.
read -r -a extra_packages <<<"${CORVALEN_EXTRA_PACKAGES:-}"
read -r -a cmake_args <<<"${CORVALEN_CMAKE_ARGS:-}"
packages=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev
          libncurses-dev libpng-dev zlib1g-dev libgif-dev unifont console-setup-linux
          tmux man-db desktop-file-utils
          "${extra_packages[@]}")

"$(dirname "$0")/install_packages.sh" "${packages[@]}"

build_dir=${CORVALEN_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${CORVALEN_BUILD_TYPE:-Release}" "${cmake_args[@]}"
cmake --build "$build_dir" -j "${CORVALEN_JOBS:-$(nproc)}"
