#!/usr/bin/env bash
# Drives the real program in a detached 80x25 tmux session, as a user would at
# a terminal, and reads the screen back with capture-pane.
#   run_terminal_e2e.sh CORVALEN WORK_DIR menu|simulate|mouse|suspend|dumb|sigterm|sighup|sigint|signal-NAME|
#                       signal_ignored|file_size_limit|enlarged|damaged-window|damaged-png|setsid|su
# A scenario ending in -80x24 runs the same walk in an 80x24 session, the usual
# default size of terminal emulators: every row it reads is still where it was;
# -80xROWS another height.
# menu:     the title screen's text, the highlight moving with Down and Up,
#           down to "Quit", Enter: the closing lines stay on the terminal, the
#           terminal's modes are as before and the exit status is 0.
# simulate: Enter on "Simulate" with the shipped catalogue, the status panel
#           shown as text, Enter three times (Trail, Circle, Name), Esc: back
#           at the title screen; then "Quit".
# mouse:    the terminal reports the mouse to the program while it runs; the
#           pointer over "Display Data" highlights it, a click opens the data
#           report, a click turns its page; Esc, and a click on "Quit" ends the
#           program with mouse reporting off again.
# suspend:  Ctrl+Z gives the terminal back with mouse reporting off; once
#           continued the program takes it again, reporting on; and so again
#           the second time.
# status:   (in a terminal taller than the page) the row below the page is
#           blank at the title screen and names the screenshot Ctrl+F5 saved;
#           in the simulation the row below the picture (row 26 up to 30
#           rows) says the speed and, after Space, the pause; back at the
#           menu it is blank again.
# Every ending checks that the terminal's mouse reporting is off afterwards.
# sigterm, sighup, sigint: the signal at the main menu ends the program as
#           "Quit" does: the closing lines, the terminal given back, status 0.
# signal-NAME: any other signal whose default ends the program (QUIT, USR1,
#           PIPE, ...) still gives the terminal back (its modes as before, the
#           alternate screen left), then ends it as the signal does: status
#           128 + the signal's number.
# signal_ignored: USR1, ignored by the shell that starts the program, stays
#           ignored: the program goes on and ends with status 0.
# dumb:     with TERM=dumb the program ends with status 1 and a message that
#           names the cause and what to do.
# file_size_limit: under "ulimit -f 1" (512 bytes), saving the catalogue over
#           SOLAR.CVN fails with "File too large" instead of killing the
#           program; the old file and the bodies stay, no temporary file is
#           left, and Quit still ends with status 0.
# enlarged: started in a 79x24 terminal, too small, the program says so; the
#           terminal enlarged to 80x25, the title screen comes; "Quit": the
#           closing lines stand at the top of a cleared screen all the same.
# damaged-window: a display named, and the window module beside the program
#           cut short as a broken copy leaves it: the program starts in the
#           terminal, as without the module.
# damaged-png: the PNG module beside the program cut short: Ctrl+F5 says in
#           the title that it is damaged, and the program goes on to "Quit".
# setsid, su: the menu walk without a controlling terminal, standard input and
#           output still on the terminal: started by setsid, and by su as
#           another user, whom the terminal is not open to (run as root only,
#           else skipped); the shell gets its terminal back as it was.
# Run from the repository root (the program reads SOLAR.CVN there). Exit 77
# (skipped) when tmux is not installed. Every path ends the tmux server.
set -u
corvalen=$1 work=$2 scenario=${3:-menu}
columns=80 rows=25
case "$scenario" in
  *-80x[0-9]*)
    rows=${scenario##*-80x}
    scenario=${scenario%-80x*}
    ;;
esac

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
# A private tmux server, so that nothing of the user's own is touched.
server="corvalen-e2e-$scenario-$$"
tm() { tmux -L "$server" -f /dev/null "$@"; }
# shellcheck source=tests/support/watchdog.sh
. "$(dirname "$0")/../../support/watchdog.sh"
watchdog=""
cleanup() {
  tm kill-server 2>/dev/null
  stop_watchdog
}
trap cleanup EXIT
start_watchdog 60

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tm capture-pane -p -t e2e 2>/dev/null
  exit 1
}

# The program runs under a shell that stays after it, so that what it leaves
# on the terminal and its exit status can be read.
limit=""
# shellcheck disable=SC2016 # $0 is the program, expanded by the shell that runs it
run='exec "$0"'
if [ "$scenario" = suspend ]; then
  # A shell with job control, as at a prompt: Ctrl+Z stops the program (a
  # process group without one would not stop), and fg brings it back once the
  # test typed a line; twice, written out, since bash leaves a loop whose job
  # stops.
  again='[ $? = 148 ] && echo "[stopped]" && read _ && fg'
  run="set -m; \"\$0\"; $again; $again"
fi
if [ "$scenario" = signal_ignored ]; then
  limit='trap "" USR1;'
fi
if [ "$scenario" = setsid ]; then
  # shellcheck disable=SC2016 # $0 is the program, expanded by the shell that runs it
  run='exec setsid -w "$0"'
fi
if [ "$scenario" = su ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v su >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "SKIP: su to another user needs root"
    exit 77
  fi
  # shellcheck disable=SC2016 # $0 is the program, expanded by the shell that runs it
  run='exec su nobody -s /bin/sh -c "exec \"\$0\"" "$0"'
fi
if [ "$scenario" = dumb ]; then
  limit="TERM=dumb; export TERM;"
fi
if [ "$scenario" = enlarged ]; then
  columns=79 rows=24
fi
case "$scenario" in
  damaged-*)
    # The program in a folder of its own, with its modules beside it.
    mkdir -p "$work/bin"
    built=$(dirname "$corvalen")
    cp "$corvalen" "$built/corvalen-window.so" "$built/corvalen-png.so" "$work/bin/"
    damaged=corvalen-${scenario#damaged-}.so
    head -c 20000 "$built/$damaged" >"$work/bin/$damaged"
    corvalen=$work/bin/corvalen
    ;;
esac
if [ "$scenario" = damaged-window ]; then
  # A display that no server can be: only its name counts here.
  limit="DISPLAY=:no-server; export DISPLAY;"
fi
if [ "$scenario" = status ]; then
  # The screenshot is written in the current folder.
  cp SOLAR.CVN "$work/SOLAR.CVN"
  cd "$work" || fail "no work folder $work"
fi
if [ "$scenario" = file_size_limit ]; then
  # A folder of its own, so that the save's files can be seen.
  cp SOLAR.CVN "$work/SOLAR.CVN"
  cd "$work" || fail "no work folder $work"
  limit="ulimit -f 1;"
fi
cat >"$work/session.sh" <<EOF
ulimit -c 0  # a signal that dumps core leaves no file behind
modes=\$(stty -g)
echo \$\$ >"$work/shell.pid"
env -u DISPLAY -u WAYLAND_DISPLAY bash -c '$limit $run' "$corvalen"
status=\$?
[ "\$(stty -g)" = "\$modes" ] && same=same || same=changed
echo "[exit \$status] [modes \$same]"
exec sleep 120
EOF
tm new-session -d -x "$columns" -y "$rows" -s e2e "sh $work/session.sh" || fail "tmux did not start"

screen() { tm capture-pane -p -t e2e; }
row() { screen | sed -n "${1}p"; }
# shellcheck source=tests/support/tmux_style.sh
. "$(dirname "$0")/../../support/tmux_style.sh"
style_at() { pane_style_at e2e "$@"; }

# shows TEXT [ROWS]: the screen shows TEXT (on at least ROWS rows); hides TEXT: it does not.
shows() { [ "$(screen | grep -cF -- "$1")" -ge "${2:-1}" ]; }
hides() { ! shows "$1"; }
# Waits up to $2 tenths of a second for the screen to show $1.
await() { wait_until "${2:-100}" shows "$1" || fail "the screen never showed '$1'"; }
# Waits for the screen to show $1 on $2 rows.
await_count() { wait_until 100 shows "$1" "$2" || fail "the screen never showed '$1' $2 times"; }
await_gone() { wait_until "${2:-100}" hides "$1" || fail "the screen still shows '$1'"; }
# Every key is followed by a wait for what it should show, so that keys reach
# the program apart, as typed: an Esc followed at once by a cursor key would be
# one sequence to the terminal too.
key() {
  tm send-keys -t e2e "$@"
}
# Waits up to $4 tenths of a second for the text $2 on row $1 to stand in the
# colours $3 (as style_at gives them).
styled() { [ "$(style_at "$1" "$2")" = "$3" ]; }
await_style() { wait_until "${4:-30}" styled "$1" "$2" "$3"; }

# In the simulation a key is pressed again while the screen still shows what
# it showed before: the simulation drops what is typed while it handles a key,
# and the screen can show that key's effect before the dropping ends. The
# effect is awaited for 3 s each time, far longer than a key takes to arrive,
# so a key is pressed again only when it was dropped.
#   press_until KEY BEFORE AFTER: KEY until the screen shows AFTER.
press_until() {
  for _ in 1 2 3 4 5; do
    key "$1"
    wait_until 30 shows "$3" && return 0
    shows "$2" || break
  done
  fail "$1 did not take the screen from '$2' to '$3'"
}

expect_row() {
  local got
  got=$(row "$1")
  [ "$got" = "$2" ] || fail "row $1 is '$got', expected '$2'"
}

await_title_screen() {
  await "Quit"
  await "Current dt:"
}

# Centred over 80 columns: (80 - length) div 2 blanks before the text.
expect_centred() {
  expect_row "$1" "$(printf '%*s' $(((80 - ${#2}) / 2)) '')$2"
}

check_title_screen() {
  expect_centred 4 "Corvalen"
  row 9 | grep -q '^                        Current dt: ' || fail "row 9 has no 'Current dt: ' at column 25"
  local r=11
  for item in "Simulate" "Enter dt" "Add/Edit Body" "Delete Body" "Display Data" "Load Bodies" "Save Bodies" "Quit"; do
    expect_row $r "$(printf '%34s' '')$item"
    r=$((r + 1))
  done
  expect_centred 20 "Select option with arrow keys or mouse and"
  expect_centred 21 "then hit enter or press mouse button."
  expect_centred 23 'Press "*" for help in simulator'
}

# The highlight on item 1 moves to item 2 with Down and back with Up: the
# colours before each item's text swap between the two rows.
check_menu_movement() {
  local lit plain
  lit=$(style_at 11 "Simulate")
  plain=$(style_at 12 "Enter dt")
  [ "$lit" != "$plain" ] || fail "the first item is not highlighted"
  key Down
  await_style 12 "Enter dt" "$lit" || fail "Down did not move the highlight to 'Enter dt'"
  [ "$(style_at 11 "Simulate")" = "$plain" ] || fail "Down left 'Simulate' highlighted"
  key Up
  await_style 11 "Simulate" "$lit" || fail "Up did not move the highlight back"
}

# The main menu's items, on rows 11 to 18.
menu_items=("Simulate" "Enter dt" "Add/Edit Body" "Delete Body" "Display Data" "Load Bodies" "Save Bodies" "Quit")
# Moves the highlight from item $1 to item $2 (counted from 1) with Down or Up,
# each key seen to move it on before the next is pressed.
move_highlight() {
  local at=$1 to=$2 lit other
  other=$((at == 1 ? 2 : 1))
  lit=$(style_at $((10 + at)) "${menu_items[at - 1]}")
  [ "$lit" != "$(style_at $((10 + other)) "${menu_items[other - 1]}")" ] ||
    fail "'${menu_items[at - 1]}' is not highlighted"
  while [ "$at" -ne "$to" ]; do
    if [ "$at" -lt "$to" ]; then
      key Down
      at=$((at + 1))
    else
      key Up
      at=$((at - 1))
    fi
    await_style $((10 + at)) "${menu_items[at - 1]}" "$lit" || fail "the highlight did not move to '${menu_items[at - 1]}'"
  done
}

# From item $1 (default "Simulate") to "Quit" and Enter; the program must end
# by itself.
quit_and_check_exit() {
  move_highlight "${1:-1}" 8
  key Enter
  await "[exit" 100
  shows "[exit 0] [modes same]" || fail "the program did not end with status 0 and the terminal's modes restored"
  # Outside the alternate screen: the two closing lines, then the shell's line.
  expect_row 1 "Program terminated."
  expect_row 2 "End of line."
  expect_row 3 "[exit 0] [modes same]"
  check_mouse_off
}

# What tmux knows of the mouse reporting the pane asked for: "any-event SGR"
# as two flags, 11 while the program runs and 00 once it gave the terminal back.
mouse_flags() { tm display -p -t e2e '#{mouse_any_flag}#{mouse_sgr_flag}'; }
mouse_flags_are() { [ "$(mouse_flags)" = "$1" ]; }
await_mouse_flags() {
  wait_until 50 mouse_flags_are "$1" || fail "the mouse reporting flags are '$(mouse_flags)', expected '$1'"
}
check_mouse_off() { await_mouse_flags 00; }

# What a terminal sends when the mouse does something at column $2, row $3
# (1-based): "move", "press" (the left button, pressed and released), "right".
mouse() {
  local b
  case "$1" in
    move) b=35 ;;
    press) b=0 ;;
    right) b=2 ;;
  esac
  tm send-keys -t e2e -l $'\e'"[<$b;$2;$3M"
  [ "$1" = move ] || tm send-keys -t e2e -l $'\e'"[<$b;$2;$3m"
}

program_pid() {
  local pid
  pid=$(pgrep -P "$(cat "$work/shell.pid")" -f corvalen | head -n 1)
  [ -n "$pid" ] || fail "the program's process was not found"
  echo "$pid"
}

if [ "$scenario" = dumb ]; then
  # A terminal that cannot place text: the program says so and what to do.
  await "[exit 1]"
  shows "TERM=dumb" || fail "the message does not name TERM=dumb"
  shows "terminal emulator" || fail "the message does not say what to do"
  echo "PASS: $scenario"
  exit 0
fi

if [ "$scenario" = enlarged ]; then
  await "Corvalen needs a terminal of at least 80x24."
  await "This one is 79x24: please enlarge it."
  tm resize-window -t e2e -x 80 -y 25
fi
await_title_screen
case "$scenario" in
  menu | enlarged | setsid | su)
    check_title_screen
    check_menu_movement
    quit_and_check_exit
    ;;
  simulate)
    key Enter  # "Simulate" is the first item
    await "Display"
    await "Mode:"
    await "Dot"
    shown=Dot
    for mode in Trail Circle Name; do
      press_until Enter "$shown" "$mode"
      shown=$mode
    done
    press_until Escape "Mode:" "Current dt:"
    await_title_screen
    await_gone "Width:"
    check_title_screen
    quit_and_check_exit
    ;;
  mouse)
    await_mouse_flags 11
    lit=$(style_at 11 "Simulate")
    mouse move 40 15
    await_style 15 "Display Data" "$lit" || fail "the pointer over 'Display Data' did not highlight it"
    mouse press 40 15
    await "Press any key to continue, escape quits"
    await "Body Number: 1"
    mouse press 10 10
    await "Body Number: 2"
    key Escape
    await_title_screen
    mouse press 36 18  # "Quit"
    await "[exit" 100
    shows "[exit 0] [modes same]" || fail "the click on 'Quit' did not end the program with status 0"
    expect_row 1 "Program terminated."
    check_mouse_off
    ;;
  suspend)
    # Twice: the first stop must leave the program's own handler in place.
    for time in 1 2; do
      await_mouse_flags 11
      key C-z
      await_count "[stopped]" "$time"
      await_mouse_flags 00
      key Enter
      await_mouse_flags 11
      await_title_screen
    done
    mouse press 36 18
    await "[exit" 100
    shows "[exit 0] [modes same]" || fail "the program did not end with status 0 after fg"
    check_mouse_off
    ;;
  sigterm | sighup | sigint)
    name=${scenario#sig}
    kill -s "${name^^}" "$(program_pid)"
    await "[exit" 100
    shows "[exit 0] [modes same]" || fail "SIG${name^^} did not end the program with status 0 and the terminal's modes restored"
    # It ends as "Quit" does.
    expect_row 1 "Program terminated."
    expect_row 2 "End of line."
    check_mouse_off
    ;;
  signal_ignored)
    kill -s USR1 "$(program_pid)"
    # Keys still answered after it, and the program's own ending.
    check_menu_movement
    quit_and_check_exit
    ;;
  signal-*)
    name=${scenario#signal-}
    number=$(kill -l "$name") || fail "no signal $name"
    kill -s "$name" "$(program_pid)"
    await "[exit" 100
    shows "[exit $((128 + number))] [modes same]" ||
      fail "SIG$name did not end the program with status $((128 + number)) and the terminal's modes restored"
    [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "SIG$name left the alternate screen on"
    check_mouse_off
    ;;
  damaged-window)
    check_title_screen
    quit_and_check_exit
    ;;
  damaged-png)
    key C-F5
    title=$(await_pane_title e2e "Corvalen - no screenshot: the PNG module is damaged") ||
      fail "after Ctrl+F5 the title is '$title'"
    check_title_screen
    quit_and_check_exit
    ;;
  file_size_limit)
    move_highlight 1 7
    key Enter  # "Save Bodies"
    await "Enter file name:"
    tm send-keys -t e2e -l "SOLAR.CVN"
    key Enter
    await "BODIES NOT SAVED"
    await "File too large"
    await "The bodies in memory are unchanged."
    cmp -s SOLAR.CVN "$OLDPWD/SOLAR.CVN" || fail "the old file was changed"
    leftover=$(find . -mindepth 1 -maxdepth 1 ! -name SOLAR.CVN ! -name session.sh ! -name shell.pid)
    [ -z "$leftover" ] || fail "files left behind: $leftover"
    key Enter
    await_gone "BODIES NOT SAVED"
    await_title_screen
    quit_and_check_exit 7  # the highlight stays on "Save Bodies"
    ;;
  status)
    [ "$rows" -gt 25 ] || fail "the status scenario needs more than 25 rows"
    expect_row 26 ""
    key C-F5
    await "saved corvalen-001.png"
    expect_row 26 "saved corvalen-001.png"
    [ -s corvalen-001.png ] || fail "no screenshot corvalen-001.png"
    key Enter
    await "Mode:"
    # Up to 30 rows the picture keeps to the page's 25, the state line on
    # row 26 as in text mode; a taller terminal's picture takes all the rows
    # above the last, which at 80 columns its width ends at.
    below=26
    [ "$rows" -le 30 ] || below=$rows
    await "60 steps/s"
    expect_row "$below" "60 steps/s"
    key Space
    await "paused"
    expect_row "$below" "60 steps/s - paused"
    press_until Escape "Mode:" "Current dt:"
    await_title_screen
    expect_row 26 ""
    quit_and_check_exit
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
