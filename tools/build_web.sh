#!/usr/bin/env bash
# Builds Corvalen as one self-contained web page, build-web/corvalen.html: the
# program compiled to WebAssembly with Debian's emscripten, the module and the
# shipped SOLAR.CVN inlined, so that it opens from a file:// path or any static
# server and fetches nothing.
#   tools/build_web.sh            the page
#   CORVALEN_WEB_TESTS=ON tools/build_web.sh    also the tables that run under node
#   CORVALEN_WEB_WERROR=ON                      warnings as errors (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${CORVALEN_WEB_DIR:-build-web}

"$root/tools/install_packages.sh" emscripten g++ zlib1g-dev unifont console-setup-linux python3

# emscripten's tools find their node modules (acorn and the rest) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its cache of system libraries is built on first use; keep it inside the tree
# when the packaged one cannot be written.
if [ ! -w /usr/share/emscripten/cache ]; then export EM_CACHE="$root/$out/em-cache"; fi

# The glyphs, embedded by the host's font_embed (the page reads no font file).
tools/host_font_data.sh "$out/host"

emcmake cmake -S . -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCORVALEN_TESTS="${CORVALEN_WEB_TESTS:-OFF}" -DCORVALEN_WERROR="${CORVALEN_WEB_WERROR:-OFF}" \
  -DCORVALEN_FONT_DATA="$root/$out/host/font_data.cpp" >/dev/null
cmake --build "$out/cmake" -j "${CORVALEN_JOBS:-8}"

# The page: the template with the script inlined. emscripten's own HTML output
# goes through a minifier that fails with the packaged node modules, and the
# page wants its own layout anyway.
python3 - "$root/web/corvalen.html" "$out/cmake/corvalen.js" "$out/corvalen.html" <<'PY'
import sys
template, script, page = sys.argv[1:]
html = open(template, encoding="utf-8").read()
js = open(script, encoding="utf-8").read()
# Inside a script element only "</script" would end it early.
js = js.replace("</script", "<\\/script")
marker = "/*CORVALEN_SCRIPT*/"
assert html.count(marker) == 1, "the template needs one script marker"
open(page, "w", encoding="utf-8").write(html.replace(marker, js))
PY
echo "$out/corvalen.html: $(stat -c %s "$out/corvalen.html") bytes"
