#!/usr/bin/env bash
# The real program in a tmux pane inside Debian's xterm with sixel graphics
# (-ti vt340) on a private Xvfb display:
#   run_xterm_tmux_e2e.sh CORVALEN WORK_DIR passthrough|no-passthrough
# tmux (a server of its own) has its status line at the top and two panes; the
# program runs in the right one, started there at once (tmux drops what a pane
# passes through until it is first drawn, so the program's first queries go
# unanswered). Keys go in with send-keys: Enter on "Simulate", Space (the
# picture stands still), Ctrl+F5 (the program's own PNG of its framebuffer).
# passthrough:    with allow-passthrough on, the screenshot of the display
#                 shows that framebuffer as sixel pixels over the program's
#                 pane (below the status line, right of the other pane).
# no-passthrough: without it, the pane shows the picture in braille
#                 characters, still once the program has waited out the
#                 terminal's answers, and the display shows no sixel image.
# Then Esc, "Quit", and the program ends with status 0.
# Run from the repository root (the program reads SOLAR.CVN there). Exit 77
# (skipped) when Xvfb, xterm, tmux or xdotool is missing.
set -u
corvalen=$1 work=$2 scenario=$3
# tmux and xterm write the pane's characters in UTF-8.
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/support/private_xvfb.sh
. "$here/../../support/private_xvfb.sh"
require_tools Xvfb xterm xdotool xauth mcookie /usr/bin/python3 tmux

rm -rf "$work"
mkdir -p "$work"
cp SOLAR.CVN "$work/"
server="corvalen-xterm-tmux-$$"
tm() { tmux -L "$server" -f /dev/null "$@"; }
xvfb_pid="" xterm_pid=""
# shellcheck source=tests/support/watchdog.sh
. "$here/../../support/watchdog.sh"
cleanup() {
  tm kill-server 2>/dev/null
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  stop_watchdog
  wait 2>/dev/null
}
trap cleanup EXIT
start_watchdog 60
fail() {
  echo "FAIL: $*"
  echo "--- the program's pane:"
  tm capture-pane -p -t corvalen:0.1 2>/dev/null
  [ -s "$work/program.err" ] && { echo "--- program's standard error:"; tail -n 20 "$work/program.err"; }
  exit 1
}
start_private_xvfb "$work" -screen 0 1280x800x24 -fbdir "$work" || fail "Xvfb did not start"

# A 10x20 font and 110x32 cells: the status line on row 1, a pane of 25
# columns, its border, and the program's pane of 84 columns and 31 rows.
(cd "$work" && exec env -u TMUX xterm -ti vt340 -geometry 110x32+0+0 -fn 10x20 -e \
  tmux -L "$server" -f /dev/null new-session -s corvalen "touch $work/ready; exec sleep 300") &
xterm_pid=$!
wait_until 100 test -e "$work/ready" || fail "tmux did not start in xterm"
tm set -g status-position top
[ "$scenario" = passthrough ] && tm set -g allow-passthrough on
tm split-window -h -l 84 -t corvalen:0 \
  "cd '$work' && env -u DISPLAY '$corvalen' 2>program.err; echo \$? >status; exec sleep 300"
pane=corvalen:0.1
# title_is PATTERN: the pane's title matches PATTERN; menu_shown: the main menu.
title_is() { tm display-message -p -t "$pane" '#{pane_title}' | grep -q "$1"; }
menu_shown() { tm capture-pane -p -t "$pane" | grep -q 'Quit'; }
wait_until 100 title_is '^Corvalen' || fail "the program did not start"
wait_until 100 menu_shown || fail "no main menu"

tm send-keys -t "$pane" Enter
wait_until 100 title_is 'steps/s' || fail "the simulation did not start"
tm send-keys -t "$pane" Space
wait_until 50 title_is 'paused' || fail "the simulation did not pause"
tm send-keys -t "$pane" C-F5
wait_until 50 test -s "$work/corvalen-001.png" || fail "no screenshot was saved"

# A braille character in UTF-8: E2, then A0 to A3.
braille() { tm capture-pane -p -t "$pane" | LC_ALL=C grep -q $'\xe2[\xa0\xa1\xa2\xa3]'; }
left=$(tm display-message -p -t "$pane" '#{pane_left}')
# xterm's border is 2 pixels; the pane's cells start below the status line;
# the picture is centred in the 800x500 pixels of 80x25 cells (the pane has
# rows to spare, so the image takes all 25).
x=$((2 + left * 10 + 80)) y=$((2 + 20 + 10))
compare() {
  cp "$work/Xvfb_screen0" "$work/xterm.xwd"
  "$here/compare_picture.py" "$work/xterm.xwd" "$work/corvalen-001.png" "$x" "$y" 640 480 \
    >"$work/compare.txt"
}
case "$scenario" in
  passthrough)
    # The image goes up once the terminal's answer came through tmux.
    wait_until 40 compare ||
      fail "the picture over the pane is not the framebuffer: $(cat "$work/compare.txt")"
    braille && fail "braille characters beside the image"
    ;;
  no-passthrough)
    wait_until 50 braille || fail "no braille picture in the pane"
    # The program asks three times, two seconds each, before it settles on
    # what it has: after that it still draws braille.
    sleep 7
    braille || fail "the braille picture went"
    compare && fail "a sixel image without passthrough"
    ;;
  *) fail "no scenario $scenario" ;;
esac

tm send-keys -t "$pane" Escape
wait_until 100 menu_shown || fail "no main menu after Esc"
# Down to "Quit", the last of the eight commands.
for _ in $(seq 7); do tm send-keys -t "$pane" Down; done
tm send-keys -t "$pane" Enter
wait_until 100 test -s "$work/status" || fail "the program did not end"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
echo "PASS"
