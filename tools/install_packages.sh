#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing: apt-get through
# sudo when not root, and no apt call at all when everything is there.
#   tools/install_packages.sh PACKAGE...
set -euo pipefail

# Sets missing to those of the named packages that are not installed.
find_missing() {
  missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}
find_missing "$@"
[ ${#missing[@]} -gt 0 ] || exit 0

# CI's stages run side by side, and apt takes one caller at a time: each waits
# here for the one before, then installs only what is still missing.
exec 9>"${TMPDIR:-/tmp}/corvalen-install-packages.lock"
flock 9
find_missing "${missing[@]}"
[ ${#missing[@]} -gt 0 ] || exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update
# Through env: sudo clears the caller's environment, and a package that asks
# questions (keyboard-configuration, under console-setup) would wait for
# answers nobody gives.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
