#!/usr/bin/env bash
# The browser build and its tests, for CI: the page built with emscripten; the
# key table, the number texts and the gravity step to the bit, run on the
# WebAssembly build under node; and the page driven in Debian's headless
# Chromium through puppeteer-core and held to the headless renderer's
# pictures of the same walk, and on a phone's touch screen. The native build
# (./test.sh) comes first: the reference pictures are made by it.
# Skips, with status 0, only when a package cannot be installed here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${CORVALEN_WEB_DIR:-build-web}
native=${CORVALEN_BUILD_DIR:-build}

skip() {
  echo "ci_web: skipped: $*"
  exit 0
}

tools/install_packages.sh emscripten chromium || skip "emscripten or chromium cannot be installed"
command -v node >/dev/null && command -v npm >/dev/null || tools/install_packages.sh nodejs npm ||
  skip "node and npm cannot be installed"

CORVALEN_WEB_TESTS=ON CORVALEN_WEB_WERROR=ON tools/build_web.sh
timeout 600 ctest --test-dir "$out/cmake" --output-on-failure -j 4

tools/install_puppeteer_core.sh "$out" || skip "puppeteer-core cannot be installed from npm"

cmake --build "$native" --target web_reference replay_check -j "${CORVALEN_JOBS:-8}" >/dev/null
work=$(mktemp -d "$root/$out/run-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A scripted run recorded natively replays in WebAssembly under node to the
# same screens and saved files.
"$native/tests/replay_check" record "$root/SOLAR.CVN" "$work/recorded"
timeout 300 node "$out/cmake/replay_check.js" check "$work/recorded/run.journal" "$work/recorded" "$work/wasm"
mkdir -p "$work/reference"
cp SOLAR.CVN "$work/reference/"
(cd "$work/reference" && "$root/$native/tests/web/web_reference" pictures "$root/tests/web/walk.keys" .)

echo "native headless: $("$native/tests/web/web_reference" rate 2000000) iterations/s"
NODE_PATH="$root/$out/npm/node_modules" timeout 300 \
  node tests/web/browser_test.js "$out/corvalen.html" "$work/reference" "$work" | tee "$out/measured.json"

# The page's address and journals: a catalogue shared through the address,
# and the native recording above replayed in the page to the same saved bytes.
NODE_PATH="$root/$out/npm/node_modules" timeout 300 \
  node tests/web/share_test.js "$out/corvalen.html" "$work/recorded" "$work/share"

# The page on a phone, upright and on its side: taps and typed characters only.
NODE_PATH="$root/$out/npm/node_modules" timeout 300 \
  node tests/web/phone_test.js "$out/corvalen.html" "$native/tests/web/web_reference" "$work" |
  tee "$out/measured_phone.json"
