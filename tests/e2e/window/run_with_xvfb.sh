#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb display, and exits with the
# command's status (77, skipped, when Xvfb is not installed).
#   run_with_xvfb.sh WORK_DIR COMMAND [ARG...]
set -u
work=$1
shift
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")" "$@"
