#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the Debian packages the build needs
# (only those missing; no apt call at all when everything is there), then
# configure and build with CMake in build/ (Release).
set -euo pipefail

packages=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev
          libncurses-dev libpng-dev zlib1g-dev unifont console-setup-linux
          ${CORVALEN_EXTRA_PACKAGES:-})

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_dir=${CORVALEN_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${CORVALEN_BUILD_TYPE:-Release} ${CORVALEN_CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$(nproc)"
