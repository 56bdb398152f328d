#!/usr/bin/env bash
# The real program in Debian's xterm with sixel graphics (-ti vt340) on a
# private Xvfb display, driven with xdotool:
#   run_xterm_e2e.sh CORVALEN WORK_DIR
# Enter on "Simulate", Space (the picture stands still), Ctrl+F5 (the
# program's own PNG of its framebuffer); the screenshot of the display must
# show that framebuffer where the picture lies in xterm's cells, as sixel
# pixels; Esc, "Quit", and the program ends with status 0.
# Run from the repository root (the program reads SOLAR.CVN there). Exit 77
# (skipped) when Xvfb, xterm or xdotool is missing.
set -u
corvalen=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/support/private_xvfb.sh
. "$here/../../support/private_xvfb.sh"
require_tools Xvfb xterm xdotool xauth mcookie /usr/bin/python3

rm -rf "$work"
mkdir -p "$work"
cp SOLAR.CVN "$work/"
xvfb_pid="" xterm_pid=""
# shellcheck source=tests/support/watchdog.sh
. "$here/../../support/watchdog.sh"
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  stop_watchdog
  wait 2>/dev/null
}
trap cleanup EXIT
start_watchdog 90
fail() {
  echo "FAIL: $*"
  [ -s "$work/program.err" ] && { echo "--- program's standard error:"; tail -n 20 "$work/program.err"; }
  exit 1
}

start_private_xvfb "$work" -screen 0 1024x768x24 -fbdir "$work" || fail "Xvfb did not start"

# A 10x20 font: 80x25 cells of 800x500 pixels, in which the picture stands
# at 640x480 (the image keeps off the last row, which sixel would scroll).
# shellcheck disable=SC2016 # $0 is the program, for the shell inside the xterm
(cd "$work" && exec env -u TMUX xterm -ti vt340 -geometry 80x25+0+0 -fn 10x20 -e sh -c \
  'env -u DISPLAY "$0" 2>program.err; echo $? >status' "$corvalen") &
xterm_pid=$!

window=$(timeout 20 xdotool search --sync --class xterm 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no xterm window appeared"
focus_window "$window" || fail "the xterm did not take the keyboard focus"

# The title is the program's: it has started (and asked xterm what it shows).
# title_is [-v] PATTERN: the title matches (with -v, does not match) PATTERN.
title_is() { xdotool getwindowname "$window" 2>/dev/null | grep -q "$@"; }
wait_until 100 title_is '^Corvalen' || fail "the program did not start"
xdotool key --window "$window" Return
wait_until 100 title_is 'steps/s' || fail "the simulation did not start"
xdotool key --window "$window" space
wait_until 100 title_is 'paused' || fail "the simulation did not pause"
xdotool key --window "$window" ctrl+F5
wait_until 50 test -s "$work/corvalen-001.png" || fail "no screenshot was saved"
# The paused picture goes on showing; xterm may draw the last frame a moment
# after the screenshot is written, so the screen is read until it matches.
# xterm's border is 2 pixels; the picture is centred in the 800 pixels of 80 cells.
compare() {
  cp "$work/Xvfb_screen0" "$work/xterm.xwd"
  "$here/compare_picture.py" "$work/xterm.xwd" "$work/corvalen-001.png" 82 2 640 480 >"$work/compare.out"
}
shown=""
wait_until 100 compare && shown=yes
cat "$work/compare.out"
[ -n "$shown" ] || fail "the picture in xterm is not the framebuffer"
# The screenshot's notice stands in the title for a while; once the speed is
# back there, the title tells the simulation from the menu again.
wait_until 100 title_is 'steps/s' || fail "the screenshot's notice did not end"
xdotool key --window "$window" Escape
wait_until 100 title_is -v 'steps/s' || fail "Esc did not leave the simulation"
cp "$work/Xvfb_screen0" "$work/menu.xwd"
# Down to "Quit", the last of the eight commands.
for _ in $(seq 7); do xdotool key --window "$window" Down; done
xdotool key --window "$window" Return
wait_until 100 test -s "$work/status" || fail "the program did not end"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
echo "PASS"
