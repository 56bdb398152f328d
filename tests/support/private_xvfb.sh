# shellcheck shell=bash
# Sourced by the scripts that start an X server of their own:
#   require_tools TOOL...
# exits 77 (skipped), naming the first tool that is not installed.
#   start_private_xvfb WORK_DIR [Xvfb options...]
# starts Xvfb on a free display that only holders of a fresh cookie may use, so
# that no other program on the machine can send keys to the windows under test
# and none of ours reach another's. Sets DISPLAY, XAUTHORITY and xvfb_pid; the
# display number is in WORK_DIR/display. Returns 1 when Xvfb did not start.
#   focus_window WINDOW
# gives the window the keyboard focus once it is mapped, as no window manager
# does on a bare display; returns 1 when it has not taken it within 5 s.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

start_private_xvfb() {
  local work=$1 cookie
  shift
  cookie=$(mcookie)
  # The server takes every cookie in its file whatever display it is filed
  # under; the clients look theirs up by the display's name, which is known
  # only once the server has picked it.
  xauth -q -f "$work/xauthority" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  Xvfb -displayfd 3 -auth "$work/xauthority" -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.err" &
  # shellcheck disable=SC2034 # the caller's, to end the server with
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  xauth -q -f "$work/xauthority" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  export XAUTHORITY="$work/xauthority"
}

focus_window() {
  for _ in $(seq 50); do
    xdotool windowfocus "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
