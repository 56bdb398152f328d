#!/usr/bin/env bash
# Cross-builds the catalogue and gravity tests for arm64 with Debian's cross
# compiler and runs them under qemu-user: the number texts, the gravity bit
# tables and the golden cluster must give there what they give on x86-64.
#   CORVALEN_CROSS_BUILD_DIR  build directory (default build-arm64)
#   CORVALEN_CMAKE_ARGS       further CMake arguments (CI: -DCORVALEN_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install_packages.sh cmake make g++-aarch64-linux-gnu qemu-user libgtest-dev

build_dir=${CORVALEN_CROSS_BUILD_DIR:-build-arm64}
cmake -S tools/cross_arm64 -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release ${CORVALEN_CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
