#!/usr/bin/env bash
# CI: the Debian package as a user gets it. Builds it with CPack, checks it
# with lintian (-EI --pedantic: no error or warning), its AppStream metainfo
# with appstreamcli (and for the desktop entry, the licences and the
# screenshots it names) and its scalable icon against the PNG one, installs it
# with apt (without recommended packages) into a minimal Debian root made with
# debootstrap --variant=minbase, and there, from the root user's home (which
# holds no SOLAR.CVN), runs `corvalen --version` and then the program under
# tmux: the title screen shows, and "Display Data" shows the Sun of the
# installed catalogue. Needs root (debootstrap, chroot, mounts).
#   tools/ci_package.sh
# CORVALEN_DEBIAN_MIRROR overrides the mirror (default: deb.debian.org).
#
# The freshly made root is cached as a tarball (under ~/.cache/corvalen, at
# most a week old) before anything is mounted in it or installed into it; each
# run unpacks a new copy, so nothing of one run reaches the next.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "ci_package.sh: needs root (debootstrap, chroot)" >&2
  exit 1
fi

# AppStream takes screenshots only as web addresses, and the project has none
# of its own: CI's package, like its maintainer, names the reserved domain
# .invalid, which nobody owns, so that the metainfo checked here is the one
# with screenshots that a package made with the real address carries.
homepage=https://corvalen.invalid
CORVALEN_BUILD_DIR=build-package CORVALEN_BUILD_TYPE=Release \
  CORVALEN_CMAKE_ARGS="-DCMAKE_INSTALL_PREFIX=/usr -DCORVALEN_TESTS=OFF -DCORVALEN_BENCH=OFF -DCORVALEN_WERROR=ON -DCORVALEN_HOMEPAGE=$homepage" \
  CORVALEN_EXTRA_PACKAGES="debootstrap dpkg-dev lintian appstream librsvg2-bin python3 python3-pil" tools/setup.sh
rm -f build-package/corvalen_*.deb
# The maintainer of CI's package is CI (no address is made up for anyone else).
(cd build-package && DEBFULLNAME="${DEBFULLNAME:-Corvalen CI}" DEBEMAIL="${DEBEMAIL:-ci@corvalen.invalid}" cpack -G DEB)
deb=$(ls build-package/corvalen_*.deb)
echo "--- $deb"
echo "--- lintian -EI --pedantic"
# Status 1 is a tag at lintian's own failing level (an error), which the
# lines say; 2 and above, that lintian could not check the package.
lintian_status=0
lintian -EI --pedantic "$deb" >build-package/lintian.log 2>&1 || lintian_status=$?
sed -i '/^running with root privileges/d' build-package/lintian.log
cat build-package/lintian.log
if [ "$lintian_status" -gt 1 ] || grep -q '^[EW]:' build-package/lintian.log; then
  echo "FAIL: lintian reports errors or warnings (status $lintian_status)"
  exit 1
fi
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
echo "--- appstreamcli validate --no-net; the desktop entry, the licences and the screenshots named"
tests/install/check_metainfo.sh "$unpacked"/usr/share/metainfo/*.metainfo.xml . "$homepage"
echo "--- the scalable icon at 256 px beside the 256 px one"
rsvg-convert -w 256 -h 256 "$unpacked/usr/share/icons/hicolor/scalable/apps/corvalen.svg" -o "$unpacked/svg-256.png"
tests/install/icon_compare.py "$unpacked/svg-256.png" "$unpacked/usr/share/icons/hicolor/256x256/apps/corvalen.png"
rm -rf "$unpacked"
dpkg-deb -f "$deb" Package Version Depends Recommends
dpkg-deb -f "$deb" Depends | grep -qi sdl && { echo "FAIL: the window library is a Depends of the package"; exit 1; }
dpkg-deb -f "$deb" Recommends | grep -qi sdl || { echo "FAIL: the window library is not a Recommends of the package"; exit 1; }

suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
arch=$(dpkg --print-architecture)
mirror=${CORVALEN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache_dir=${XDG_CACHE_HOME:-$HOME/.cache}/corvalen
cache=$cache_dir/debootstrap-$suite-minbase-$arch.tar.gz

root=$(mktemp -d /var/tmp/corvalen-root.XXXXXX)
chmod 755 "$root"  # apt downloads as its own user
in_root() {
  chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM=xterm-256color \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
# The processes this script started inside the root (the tmux server and
# what runs under it), known by their root directory.
root_processes() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && echo "${p#/proc/}"
  done
}
cleanup() {
  set +e
  in_root tmux -L ci kill-server >/dev/null 2>&1
  for _ in $(seq 20); do
    mapfile -t pids < <(root_processes)
    [ ${#pids[@]} -eq 0 ] && break
    kill "${pids[@]}" 2>/dev/null
    sleep 0.1
  done
  for mount in "$root/dev/pts" "$root/proc"; do
    for _ in $(seq 20); do
      mountpoint -q "$mount" || break
      umount "$mount" 2>/dev/null || sleep 0.1
    done
  done
  # Never remove a tree with anything still mounted in it.
  if grep -q " $root/" /proc/mounts; then
    echo "ci_package.sh: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

if [ -f "$cache" ] && [ -n "$(find "$cache" -mtime -7)" ]; then
  echo "--- the minimal root from $cache"
  tar -xzf "$cache" -C "$root"
else
  echo "--- debootstrap --variant=minbase $suite"
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 || { tail -n 30 "$root.log"; exit 1; }
  rm -f "$root.log" "$root"/var/cache/apt/archives/*.deb
  mkdir -p "$cache_dir"
  tar -czf "$cache.tmp" -C "$root" . && mv "$cache.tmp" "$cache"
fi

cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mkdir -p "$root/dev/pts"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
ln -sf pts/ptmx "$root/dev/ptmx"

cp "$deb" "$root/tmp/"
echo "--- apt-get install $(basename "$deb") tmux"
in_root apt-get update -q >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$deb")" tmux >/dev/null

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  in_root tmux -L ci capture-pane -p -t ci 2>/dev/null
  exit 1
}

# Installed without recommended packages: no window library in the root.
# shellcheck disable=SC2016 # a field of dpkg-query's format, not of the shell
sdl=$(in_root dpkg-query -W -f='${Status}' libsdl2-2.0-0 2>/dev/null || true)
case "$sdl" in *" installed") fail "the window library was installed" ;; esac
version=$(in_root sh -c 'cd && corvalen --version')
echo "$version" | head -n 1
case "$version" in corvalen\ [0-9]*) ;; *) fail "corvalen --version printed '$version'" ;; esac

in_root sh -c 'cd && [ ! -e SOLAR.CVN ]' || fail "the root user's home holds a SOLAR.CVN"
# A display is named, but the window module cannot load without its library:
# the program starts in the terminal all the same.
in_root sh -c 'cd && tmux -u -L ci -f /dev/null new-session -d -x 80 -y 25 -s ci "DISPLAY=:0 corvalen; sleep 60"' ||
  fail "tmux did not start"
screen() { in_root tmux -L ci capture-pane -p -t ci; }
await() {
  for _ in $(seq 150); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed '$1'"
}
await "Current dt:"
await "Quit"
echo "--- the title screen shows"
for _ in 1 2 3 4; do in_root tmux -L ci send-keys -t ci Down; sleep 0.15; done
in_root tmux -L ci send-keys -t ci Enter
await "Body Name: Sun"
echo "--- Display Data shows the Sun"
echo "PASS: the package installs and runs in a minimal $suite root"
