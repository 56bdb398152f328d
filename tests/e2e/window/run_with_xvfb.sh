#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb display, and exits with the
# command's status (77, skipped, when Xvfb is not installed).
#   run_with_xvfb.sh WORK_DIR COMMAND [ARG...]
set -u
work=$1
shift
# shellcheck source=tests/support/private_xvfb.sh
. "$(dirname "$0")/../../support/private_xvfb.sh"
require_tools Xvfb xauth mcookie
rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null' EXIT
start_private_xvfb "$work" -screen 0 640x480x24 || { echo "FAIL: Xvfb did not start"; exit 1; }
"$@"
