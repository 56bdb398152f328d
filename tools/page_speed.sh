#!/usr/bin/env bash
# How the page compares with the native program, in one run on one machine:
#   - the CPU the page takes in headless Chromium (software rendering) while
#     the shipped catalogue runs at 60 steps a second, against the window's
#     under Xvfb (the program and the X server) on the same catalogue;
#   - the page's iterations a second at unlimited speed, against the headless
#     program's (tests/web/web_reference rate).
#   tools/page_speed.sh [PAGE]      (default build-web/corvalen.html)
# CORVALEN_SPAN (default 10) is each span measured in seconds; CORVALEN_PIN, a list of processors
# for taskset, pins everything measured. Builds what is missing first. A
# benchmark, not a test: it prints the figures and judges nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
page=${1:-build-web/corvalen.html}
span=${CORVALEN_SPAN:-10}
native=${CORVALEN_BUILD_DIR:-build}
out=${CORVALEN_WEB_DIR:-build-web}
pin=()
if [ -n "${CORVALEN_PIN:-}" ]; then pin=(taskset -c "$CORVALEN_PIN"); fi

tools/install_packages.sh chromium xvfb xauth xdotool x11-utils
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then tools/install_packages.sh nodejs npm; fi
[ -x "$native/corvalen" ] || ./tools/setup.sh
cmake --build "$native" --target corvalen web_reference -j 4 >/dev/null
[ -f "$page" ] || tools/build_web.sh
tools/install_puppeteer_core.sh "$out"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }
# Per cent of one core: ticks used over the seconds between two times.
percent() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" -v e="$3" 'BEGIN { printf "%.1f", 100 * t / hz / (e - s) }'; }

work=$(mktemp -d)
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
source tests/support/private_xvfb.sh

# The window at 60 steps a second: "Simulate" is the first item of the menu.
start_private_xvfb "$work" -screen 0 1600x1200x24 || { echo "page_speed: Xvfb did not start" >&2; exit 1; }
"${pin[@]}" "$native/corvalen" >/dev/null 2>&1 &
program_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Corvalen' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "page_speed: the window did not open" >&2; exit 1; }
sleep 1
xdotool key --window "$window" Return
for _ in $(seq 100); do
  xdotool getwindowname "$window" | grep -q 'steps/s' && break
  sleep 0.1
done
sleep 1
program_before=$(ticks "$program_pid") x_before=$(ticks "$xvfb_pid") start=$(now)
sleep "$span"
program_after=$(ticks "$program_pid") x_after=$(ticks "$xvfb_pid") end=$(now)
window_cpu=$(percent $((program_after - program_before)) "$start" "$end")
window_x_cpu=$(percent $((program_after - program_before + x_after - x_before)) "$start" "$end")
kill "$program_pid"
program_pid=

headless_rate=$(cd "$root" && "${pin[@]}" "$native/tests/web/web_reference" rate 2000000)
page_json=$(NODE_PATH="$root/$out/npm/node_modules" "${pin[@]}" node tools/page_speed.js "$page" "$span")

node -e '
const [page, windowCpu, windowXCpu, headless] = [JSON.parse(process.argv[1]), +process.argv[2], +process.argv[3], +process.argv[4]];
const row = (what, value) => console.log(what.padEnd(52) + value);
row("window at 60 steps/s, program (% of a core)", windowCpu.toFixed(1));
row("window at 60 steps/s, program and Xvfb", windowXCpu.toFixed(1));
row("page at 60 steps/s, all browser processes", page.cpuPercent.toFixed(1));
row("page at 60 steps/s, renderer", page.rendererPercent.toFixed(1));
row("ratio page / window and Xvfb", (page.cpuPercent / windowXCpu).toFixed(2));
row("headless at unlimited speed (iterations/s)", headless.toFixed(0));
row("page at unlimited speed (iterations/s)", page.iterationsPerSecond.toFixed(0));
row("ratio page / headless", (page.iterationsPerSecond / headless).toFixed(2));
' "$page_json" "$window_cpu" "$window_x_cpu" "$headless_rate"
