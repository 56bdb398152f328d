#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installation as a
# user meets it: the files in their places, the desktop entry and the manual
# page clean under their checkers, and the installed program, started in a
# pseudo-terminal (tmux) from an empty directory, showing the installed solar
# system in "Display Data".
#   run_install_test.sh BUILD_DIR SOURCE_DIR WORK_DIR
# Every path ends the tmux server; the whole run is bounded by a watchdog.
set -u
build=$1 source=$2 work=$3

fail() {
  echo "FAIL: $*"
  if [ -n "${server:-}" ]; then
    echo "--- screen:"
    tm capture-pane -p -t install 2>/dev/null
  fi
  exit 1
}
for tool in tmux desktop-file-validate man; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (tools/setup.sh installs it)"
done

rm -rf "$work"
mkdir -p "$work/empty"
prefix="$work/prefix"

server=""
tm() { tmux -L "$server" -f /dev/null "$@"; }
# shellcheck source=tests/support/watchdog.sh
. "$(dirname "$0")/../support/watchdog.sh"
watchdog=""
xvfb="" windowed=""
cleanup() {
  [ -n "$server" ] && tm kill-server 2>/dev/null
  [ -n "$windowed" ] && kill "$windowed" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  stop_watchdog
}
trap cleanup EXIT
start_watchdog 100

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

# The files, each where the desktop and the tools look for it.
[ -x "$prefix/bin/corvalen" ] || fail "bin/corvalen is missing or not executable"
[ -f "$prefix/lib/corvalen/corvalen-window.so" ] || fail "the window module lib/corvalen/corvalen-window.so is missing"
[ -f "$prefix/lib/corvalen/corvalen-png.so" ] || fail "the PNG module lib/corvalen/corvalen-png.so is missing"
# The window and PNG libraries are the modules' alone: the program links none of them.
ldd "$prefix/bin/corvalen" | grep -qi sdl && fail "bin/corvalen links the window library"
ldd "$prefix/bin/corvalen" | grep -qi png && fail "bin/corvalen links the PNG library"
ldd "$prefix/lib/corvalen/corvalen-window.so" | grep -qi sdl || fail "the window module does not link the window library"
ldd "$prefix/lib/corvalen/corvalen-png.so" | grep -qi libpng || fail "the PNG module does not link the PNG library"
ldd "$prefix/lib/corvalen/corvalen-png.so" | grep -qi sdl && fail "the PNG module links the window library"
cmp -s "$source/SOLAR.CVN" "$prefix/share/corvalen/SOLAR.CVN" || fail "share/corvalen/SOLAR.CVN is not the shipped catalogue"
diff -r "$source/examples" "$prefix/share/corvalen/examples" >/dev/null || fail "share/corvalen/examples is not the shipped shelf"
page="$prefix/share/man/man1/corvalen.1.gz"
entry="$prefix/share/applications/corvalen.desktop"
[ -f "$page" ] || fail "the manual page share/man/man1/corvalen.1.gz is missing"
[ -f "$entry" ] || fail "the desktop entry is missing"
icons=$(find "$prefix/share/icons/hicolor" -path '*/apps/corvalen.png' 2>/dev/null)
[ -n "$icons" ] || fail "no icon share/icons/hicolor/*/apps/corvalen.png"
for icon in $icons; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  # A PNG's signature, then its IHDR width and height as 4-byte big-endian numbers.
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
  w=$((16#${header:32:8})) h=$((16#${header:40:8}))
  [ "${w}x${h}" = "$size" ] || fail "$icon is ${w}x${h}, in the folder $size"
done
# The scalable icon, drawn from the same run, renders at 256 px close to the PNG.
svg="$prefix/share/icons/hicolor/scalable/apps/corvalen.svg"
[ -s "$svg" ] || fail "no scalable icon share/icons/hicolor/scalable/apps/corvalen.svg"
# The comparison reads the PNGs with Debian's PIL (python3-pil), under Debian's python3.
if command -v rsvg-convert >/dev/null && /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  rsvg-convert -w 256 -h 256 "$svg" -o "$work/svg-256.png" || fail "rsvg-convert cannot render the scalable icon"
  "$(dirname "$0")/icon_compare.py" "$work/svg-256.png" "$prefix/share/icons/hicolor/256x256/apps/corvalen.png" ||
    fail "the scalable icon at 256 px is not the 256 px icon"
else
  echo "note: rsvg-convert or python3-pil missing; the scalable icon was not rendered"
fi

# The AppStream metainfo names the desktop entry and the licences, and is valid
# as installed (no homepage: no screenshots) and with a homepage, whose
# pictures it then names as screenshots.
metainfo="$prefix/share/metainfo/org.corvalen.corvalen.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metainfo share/metainfo/org.corvalen.corvalen.metainfo.xml"
cmake -DSOURCE_DIR="$source" -DOUTPUT="$work/homepage.metainfo.xml" -DPROJECT_VERSION=0.0.0 \
  -DHOMEPAGE=https://corvalen.example -P "$source/cmake/Metainfo.cmake" || fail "cmake/Metainfo.cmake failed"
homepage=$(sed -n 's/^CORVALEN_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
for check in "$metainfo $homepage" "$work/homepage.metainfo.xml https://corvalen.example"; do
  read -r file address <<<"$check"
  "$(dirname "$0")/check_metainfo.sh" "$file" "$source" ${address:+"$address"} ||
    fail "the metainfo is not what software centres need"
done

for f in LICENSE copyright; do
  [ -s "$prefix/share/doc/corvalen/$f" ] || fail "share/doc/corvalen/$f is missing"
done
for font in "GNU Unifont" "console-setup"; do
  grep -q "$font" "$prefix/share/doc/corvalen/copyright" || fail "the copyright file does not cover $font"
done

# The desktop entry: valid, it passes a file, and its window class is the
# one the program's window carries (the executable's name).
desktop-file-validate "$entry" >"$work/desktop.log" 2>&1 || { cat "$work/desktop.log"; fail "desktop-file-validate refused the entry"; }
[ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log"; fail "desktop-file-validate warned"; }
grep -qx 'Exec=corvalen %f' "$entry" || fail "the entry does not pass a file as %f"
grep -qx 'StartupWMClass=corvalen' "$entry" || fail "StartupWMClass is not the window's class"
# The entry opens the catalogue type that the installed MIME package defines.
mime="$prefix/share/mime/packages/corvalen.xml"
[ -f "$mime" ] || fail "share/mime/packages/corvalen.xml is missing"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
grep -qx "MimeType=$type;" "$entry" || fail "the entry does not open the type $type"
grep -qF '<glob pattern="*.cvn"/>' "$mime" || fail "the MIME type does not match *.cvn"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log"; fail "update-mime-database refused the package"; }
  grep -q "$type" "$prefix/share/mime/globs2" || fail "update-mime-database did not register $type"
fi

# The manual page: formatted with every warning on, and none given.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" >"$work/man.txt" 2>"$work/man.log" || fail "man -l failed"
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man -l warned"; }
for section in SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  grep -q "^$section" "$work/man.txt" || fail "the manual page has no $section section"
done
# It names the folders of this installation, not those the build was configured for.
zcat "$page" | sed 's/\\://g; s/\\-/-/g' | grep -qF "$prefix/share/corvalen/SOLAR.CVN" ||
  fail "the manual page does not name $prefix/share/corvalen"
# The keys it lists are those of --help: one table gives both.
"$prefix/bin/corvalen" --help | sed -n '/^Keys:/,/^$/p' |
  awk '/^  [^ ]/ { keys = substr($0, 3); gap = index(keys, "  "); print gap ? substr(keys, 1, gap - 1) : keys }' >"$work/help-keys"
[ -s "$work/help-keys" ] || fail "--help lists no keys"
zcat "$page" >"$work/man.roff"
while read -r keys; do
  grep -qxF ".B ${keys//-/\\-}" "$work/man.roff" || fail "the manual page does not list the keys '$keys' of --help"
done <"$work/help-keys"

# The installed program from an empty directory, with no display: the title
# screen, then "Display Data" on the installed catalogue's first body.
server="corvalen-install-$$"
tm new-session -d -x 80 -y 25 -s install -c "$work/empty" \
  "env -u DISPLAY -u WAYLAND_DISPLAY '$prefix/bin/corvalen'; sleep 60" || fail "tmux did not start"
shows() { tm capture-pane -p -t install | grep -qF -- "$1"; }
await() { wait_until 100 shows "$1" || fail "the screen never showed '$1'"; }
await "Current dt:"
await "Quit"
# The terminal start loads nothing of the window.
shell_pid=$(tm list-panes -t install -F '#{pane_pid}')
program_pid=$(pgrep -P "$shell_pid" | head -n 1)
[ -n "$program_pid" ] || fail "the program's process was not found"
grep -qi -e sdl -e corvalen-window -e png "/proc/$program_pid/maps" &&
  fail "the terminal start loaded the window or the PNG library"
# Down to "Display Data", each key seen to move the highlight before the next.
# shellcheck source=tests/support/tmux_style.sh
. "$(dirname "$0")/../support/tmux_style.sh"
down_to_display_data() {
  local lit row=11 item
  lit=$(pane_style_at install 11 "Simulate")
  lit_at() { [ "$(pane_style_at install "$1" "$2")" = "$lit" ]; }
  for item in "Enter dt" "Add/Edit Body" "Delete Body" "Display Data"; do
    tm send-keys -t install Down
    row=$((row + 1))
    wait_until 100 lit_at "$row" "$item" || fail "Down did not move the highlight to '$item'"
  done
}
down_to_display_data
tm send-keys -t install Enter
await "Body Name: Sun"
[ -z "$(ls -A "$work/empty")" ] || fail "the program left files in the directory it was started from"
# Ctrl+F5 saves a screenshot through the installed PNG module, and the
# terminal's title names it.
tm send-keys -t install C-F5
title=$(await_pane_title install "Corvalen - saved corvalen-001.png") || fail "after Ctrl+F5 the title is '$title'"
[ -s "$work/empty/corvalen-001.png" ] || fail "Ctrl+F5 saved no corvalen-001.png"
grep -qF "$prefix/lib/corvalen/corvalen-png.so" "/proc/$program_pid/maps" ||
  fail "the screenshot did not come from the installed PNG module"
tm kill-server

# A bare name that is not in the current directory is an installed example.
# A server of its own: the last one may not have let go of its socket yet.
server="corvalen-install-example-$$"
tm new-session -d -x 80 -y 25 -s install -c "$work/empty" \
  "env -u DISPLAY -u WAYLAND_DISPLAY '$prefix/bin/corvalen' jupiter.cvn; sleep 60" || fail "tmux did not start"
await "Quit"
down_to_display_data
tm send-keys -t install Enter
await "Body Name: Jupiter"
tm kill-server
server=""

# With a display, the installed program opens its window through the
# installed module, and the window's class is the desktop entry's
# StartupWMClass. Left out where Xvfb and its tools are not installed.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null &&
  command -v xauth >/dev/null && command -v mcookie >/dev/null; then
  # shellcheck source=tests/support/private_xvfb.sh
  . "$(dirname "$0")/../support/private_xvfb.sh"
  start_private_xvfb "$work" -screen 0 1280x1024x24 || fail "Xvfb did not start"
  xvfb=$xvfb_pid
  (cd "$work/empty" && exec "$prefix/bin/corvalen") >/dev/null 2>"$work/windowed.err" </dev/null &
  windowed=$!
  # A loaded machine may take a while to start the program and map its window:
  # up to 30 s, asked again each time (a search that cannot reach the server
  # yet ends at once), and no longer than the program runs.
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^Corvalen' 2>"$work/xdotool.err" | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$windowed" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    if kill -0 "$windowed" 2>/dev/null; then
      state="it still runs after 30 s"
    else
      wait "$windowed"
      state="it ended with status $?"
      windowed=""
    fi
    cat "$work/windowed.err" "$work/xdotool.err"
    fail "the installed program opened no window ($state)"
  fi
  grep -qF "$prefix/lib/corvalen/corvalen-window.so" "/proc/$windowed/maps" ||
    fail "the window did not come from the installed module"
  xprop -id "$window" WM_CLASS | grep -qF '"corvalen", "corvalen"' ||
    fail "the window's class is $(xprop -id "$window" WM_CLASS), not the entry's StartupWMClass"
  echo "the window opens through the installed module, class corvalen"
else
  echo "note: Xvfb, xdotool or xprop missing; the window was not tried"
fi
echo "PASS: installed into $prefix"
