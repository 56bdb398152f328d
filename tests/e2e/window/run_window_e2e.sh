#!/usr/bin/env bash
# Drives the real program in a window on a private Xvfb display, as a user
# would with the keyboard.
#   run_window_e2e.sh CORVALEN CHECKER WORK_DIR walk|mouse|sigterm|fullscreen-WIDTHxHEIGHT
#   run_window_e2e.sh CORVALEN CHECKER WORK_DIR replay REPLAY_CHECK
# walk:    Enter on "Simulate", a screenshot of the running simulation (checked
#          not blank and showing the status panel) and the screen seen to move,
#          Esc, down to "Quit" (the highlight checked there), Enter; the
#          program must end by itself with status 0.
# mouse:   the pointer moved over "Display Data" and then "Quit" moves the
#          highlight there, a click on "Quit" ends the program with status 0.
# sigterm: SIGTERM at the main menu must end the program with status 0.
# fullscreen-WIDTHxHEIGHT: on a screen of that size, with a window manager
#          (matchbox, skipped without it), Alt+Enter, Simulate and Space: the
#          picture is the largest 4:3 rectangle of the screen, and the margin
#          beside it says "paused"; SIGTERM ends it with status 0.
# replay:  a scripted run recorded headless (REPLAY_CHECK record), cut before
#          its last key as a killed run's journal is, replayed in the window
#          from an empty folder: it saves the recorded run's files byte for
#          byte, leaves the highlight on "Quit" and the title without its
#          "replay", and the keyboard's Enter there ends it with status 0.
# Run from the repository root (the program reads SOLAR.CVN there). Exit 77
# (skipped) when Xvfb or xdotool is not installed.
set -u
corvalen=$1 checker=$2 work=$3 scenario=${4:-walk} replay_check=${5:-}

screen_size=1280x1024
tools=(Xvfb xdotool xauth mcookie)
case "$scenario" in
  fullscreen-*)
    screen_size=${scenario#fullscreen-}
    scenario=fullscreen
    # Full screen is the window manager's to grant: without one the window
    # keeps its size while SDL takes it to be the screen's.
    tools+=(matchbox-window-manager)
    ;;
esac
# shellcheck source=tests/support/private_xvfb.sh
. "$(dirname "$0")/../../support/private_xvfb.sh"
# shellcheck source=tests/support/watchdog.sh
. "$(dirname "$0")/../../support/watchdog.sh"
require_tools "${tools[@]}"

rm -rf "$work"
mkdir -p "$work"
xvfb_pid="" program_pid="" wm_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/program.err" ] && { echo "--- program's standard error:"; tail -n 20 "$work/program.err"; }
  exit 1
}

# A private X server on a free display; its screen is kept as an XWD file in
# the work directory, which is the screenshot.
start_private_xvfb "$work" -screen 0 "${screen_size}x24" -fbdir "$work" || fail "Xvfb did not start"
if [ "$scenario" = fullscreen ]; then
  # It has taken the screen when it names itself on the root window. Now and
  # then its first connection to a server just started is refused: it then
  # ends at once, and is started again.
  for _ in $(seq 5); do
    matchbox-window-manager -use_titlebar no >>"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$wm_pid" 2>/dev/null && break
  done
  kill -0 "$wm_pid" 2>/dev/null || fail "the window manager did not start"
fi

program_dir=. program_args=()
if [ "$scenario" = replay ]; then
  "$replay_check" record SOLAR.CVN "$work/recorded" >/dev/null || fail "the run was not recorded"
  # The journal without the Enter on "Quit" and the end after it.
  tail -n 2 "$work/recorded/run.journal" | cut -d ' ' -f 3- | tr '\n' ' ' | grep -qx 'key 13 end ' ||
    fail "the recorded run does not end with Enter and its end"
  head -n -2 "$work/recorded/run.journal" >"$work/cut.journal"
  mkdir "$work/replayed"
  program_dir=$work/replayed program_args=(--replay "$work/cut.journal")
fi
(cd "$program_dir" && exec "$corvalen" "${program_args[@]}") >"$work/program.out" 2>"$work/program.err" </dev/null &
program_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Corvalen' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no Corvalen window appeared"
focus_window "$window" || fail "the window did not take the keyboard focus"

# Waits up to 15 s for the screen to pass the checker (a loaded machine, or a
# sanitizer build, may take a while to draw); $1 names the picture, $2 is the
# checker's extra condition, its words the checker's arguments ("highlight 11").
await_screen() {
  local condition=()
  read -r -a condition <<<"${2:-}"
  for _ in $(seq 30); do
    sleep 0.5
    cp "$work/Xvfb_screen0" "$work/$1.xwd"
    if "$checker" "$work/$1.xwd" "$work/$1.png" "${condition[@]}" >"$work/$1.check" 2>&1; then
      cat "$work/$1.check"
      return 0
    fi
  done
  cat "$work/$1.check"
  return 1
}

# Waits up to 10 s for the screen to change from what it shows now: the
# simulation is running.
await_motion() {
  cp "$work/Xvfb_screen0" "$work/before-motion.xwd"
  for _ in $(seq 50); do
    sleep 0.2
    cmp -s "$work/Xvfb_screen0" "$work/before-motion.xwd" || return 0
  done
  return 1
}

# Waits up to $1 tenths of a second for the program to end; its status in $status.
await_end() {
  for _ in $(seq "$1"); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    return 1
  fi
  wait "$program_pid"
  status=$?
  program_pid=""
  return 0
}

# Moves the pointer to the middle of text cell ($1, $2), 1-based, through the
# window's letterboxed 4:3 picture as the window lays it out: the largest
# that fits.
point_at_cell() {
  # shellcheck disable=SC2034 # the eval sets every field; only the size is used
  local WIDTH HEIGHT X Y SCREEN WINDOW fit_w fit_h
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ $((WIDTH * 3)) -gt $((HEIGHT * 4)) ]; then
    fit_h=$HEIGHT fit_w=$((HEIGHT * 4 / 3))
  else
    fit_w=$WIDTH fit_h=$((WIDTH * 3 / 4))
  fi
  xdotool mousemove --window "$window" \
    $(( (WIDTH - fit_w) / 2 + (2 * $1 - 1) * fit_w / 160 )) \
    $(( (HEIGHT - fit_h) / 2 + (2 * $2 - 1) * fit_h / 50 ))
}

status=""
case "$scenario" in
  walk)
    await_screen title "highlight 11" || fail "the title screen was not shown with 'Simulate' highlighted"
    xdotool key Return          # "Simulate" is the first item
    await_screen simulation simulation || fail "the simulation was not on the screen"
    await_motion || fail "the simulation did not move"
    xdotool key Escape
    await_screen menu text || fail "the main menu did not come back"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended on leaving the simulation"
    xdotool key Down Down Down Down Down Down Down   # down to "Quit"
    await_screen quit "highlight 18" || fail "the highlight did not reach 'Quit'"
    xdotool key Return
    await_end 100 || fail "the program did not end after Quit"
    ;;
  mouse)
    await_screen title "highlight 11" || fail "the title screen was not shown with 'Simulate' highlighted"
    point_at_cell 40 15   # "Display Data"
    await_screen display "highlight 15" || fail "the pointer over 'Display Data' did not highlight it"
    point_at_cell 36 18   # "Quit"
    await_screen quit "highlight 18" || fail "the pointer over 'Quit' did not highlight it"
    xdotool click 1
    await_end 100 || fail "the program did not end after a click on Quit"
    ;;
  fullscreen)
    # Alt+Enter once the window manager has taken the window (it gives every
    # window the whole screen), and full screen once it says it granted it.
    managed() { xdotool getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: $screen_size"; }
    wait_until 100 managed || fail "the window manager did not take the window"
    xdotool key alt+Return
    granted() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
    wait_until 100 granted || fail "full screen was not granted"
    await_screen title "highlight 11" || fail "the title screen was not shown in full screen"
    xdotool key Return
    await_screen simulation simulation || fail "the simulation was not on the screen"
    xdotool key space
    await_screen paused "fullscreen paused" || fail "the margin beside the full-screen picture did not say paused"
    kill -TERM "$program_pid"
    await_end 50 || fail "the program did not end on SIGTERM"
    ;;
  replay)
    # The window's first title is a plain "Corvalen", before the state line
    # has said anything: the end of the replay is seen in what it did. It
    # ends on the journal's last key, the Down to "Quit", so the files saved
    # before it and the highlight there show that it has ended.
    for file in EDITED.CVN FINAL.CVN; do
      for _ in $(seq 300); do
        [ -f "$work/replayed/$file" ] && break
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the replay"
        sleep 0.1
      done
      cmp -s "$work/recorded/$file" "$work/replayed/$file" || fail "the replay saved another $file than the recorded run"
    done
    await_screen quit "highlight 18" || fail "the replay did not leave the highlight on 'Quit'"
    grep -q "replay stopped" "$work/program.err" && fail "the replay did not follow the journal"
    # The notice of the end stands for three seconds; after it, no "replay".
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    case "$title" in *"keyboard takes over"* | Corvalen) ;; *) fail "after the replay the title says '$title'" ;; esac
    xdotool key Return
    await_end 100 || fail "the program did not end on the keyboard's Enter after the replay"
    ;;
  sigterm)
    kill -TERM "$program_pid"
    await_end 50 || fail "the program did not end on SIGTERM"
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
[ "$status" = 0 ] || fail "exit status $status"
echo "PASS: $scenario"
