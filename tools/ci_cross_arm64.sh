#!/usr/bin/env bash
# Cross-builds the catalogue and gravity tests for arm64 with Debian's cross
# compiler and runs them under qemu-user: the number texts, the gravity bit
# tables and the golden cluster must give there what they give on x86-64.
# Then the whole program on the headless console: a scripted run recorded by
# the native build replays there to the same screens and saved files, and so
# it does in the Clang build when there is one (CI makes it before this).
#   CORVALEN_CROSS_BUILD_DIR  build directory (default build-arm64)
#   CORVALEN_BUILD_DIR        the native build that records the run (default build)
#   CORVALEN_CLANG_BUILD_DIR  the Clang build (default build-clang)
#   CORVALEN_CMAKE_ARGS       further CMake arguments (CI: -DCORVALEN_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tools/install_packages.sh cmake make g++ g++-aarch64-linux-gnu qemu-user libgtest-dev zlib1g-dev unifont \
  console-setup-linux

build_dir=${CORVALEN_CROSS_BUILD_DIR:-build-arm64}
native=${CORVALEN_BUILD_DIR:-build}

# The glyphs, embedded by a host build of font_embed.
tools/host_font_data.sh "$build_dir/host"

read -r -a cmake_args <<<"${CORVALEN_CMAKE_ARGS:-}"
cmake -S tools/cross_arm64 -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCORVALEN_FONT_DATA="$root/$build_dir/host/font_data.cpp" "${cmake_args[@]}"
cmake --build "$build_dir" -j "${CORVALEN_JOBS:-$(nproc)}"
ctest --test-dir "$build_dir" --output-on-failure -j "${CORVALEN_JOBS:-$(nproc)}"

cmake --build "$native" --target replay_check -j "${CORVALEN_JOBS:-$(nproc)}" >/dev/null
work=$(mktemp -d "$root/$build_dir/replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$native/tests/replay_check" record "$root/SOLAR.CVN" "$work/recorded"
qemu-aarch64 -L /usr/aarch64-linux-gnu "$build_dir/replay_check" check \
  "$work/recorded/run.journal" "$work/recorded" "$work/arm64"
clang=${CORVALEN_CLANG_BUILD_DIR:-build-clang}
if [ -x "$clang/tests/replay_check" ]; then
  "$clang/tests/replay_check" check "$work/recorded/run.journal" "$work/recorded" "$work/clang"
fi
