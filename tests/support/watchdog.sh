# shellcheck shell=bash
# Sourced by the scripts that drive the real program, so that none of them can
# hang whatever the program does:
#   start_watchdog SECONDS   after SECONDS the script fails with "took too long"
#   stop_watchdog            for the script's clean-up: the watchdog ends too
#   wait_until TENTHS COMMAND [ARGUMENT...]
#                            runs the command every tenth of a second until it
#                            succeeds; status 1 when it has not in TENTHS tries
start_watchdog() {
  trap 'echo "FAIL: took too long"; exit 1' TERM
  (sleep "$1" && kill -TERM $$) >/dev/null 2>&1 &
  watchdog=$!
}
stop_watchdog() {
  if [ -n "${watchdog:-}" ]; then
    pkill -P "$watchdog" 2>/dev/null
    kill "$watchdog" 2>/dev/null
  fi
}
wait_until() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
