#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the Debian packages the build needs
# (only those missing), then configure and build with CMake in build/ (Release).
#   tools/setup.sh           everything: the program, its tests and benchmarks
#   tools/setup.sh program   what the program needs, and the program alone
set -euo pipefail
mode=${1:-all}

# The further packages and CMake arguments are words apart, as given.
read -r -a extra_packages <<<"${CORVALEN_EXTRA_PACKAGES:-}"
read -r -a cmake_args <<<"${CORVALEN_CMAKE_ARGS:-}"
packages=(g++ cmake make pkg-config libsdl2-dev libncurses-dev libpng-dev zlib1g-dev libgif-dev unifont
          console-setup-linux)
if [ "$mode" != program ]; then
  # The tests, the benchmarks, and the checkers the installation's test runs.
  packages+=(libgtest-dev libbenchmark-dev tmux man-db desktop-file-utils appstream librsvg2-bin)
fi
packages+=("${extra_packages[@]}")

"$(dirname "$0")/install_packages.sh" "${packages[@]}"

build_dir=${CORVALEN_BUILD_DIR:-build}
if [ "$mode" = program ]; then
  # A build folder made here leaves the tests out; one that test.sh made
  # keeps them, as their packages are there.
  [ -f "$build_dir/CMakeCache.txt" ] || cmake_args=(-DCORVALEN_TESTS=OFF -DCORVALEN_BENCH=OFF "${cmake_args[@]}")
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${CORVALEN_BUILD_TYPE:-Release}" "${cmake_args[@]}"
  cmake --build "$build_dir" -j "${CORVALEN_JOBS:-$(nproc)}" --target corvalen corvalen_window corvalen_png
else
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${CORVALEN_BUILD_TYPE:-Release}" -DCORVALEN_TESTS=ON \
    -DCORVALEN_BENCH=ON "${cmake_args[@]}"
  cmake --build "$build_dir" -j "${CORVALEN_JOBS:-$(nproc)}"
fi
