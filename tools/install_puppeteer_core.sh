#!/usr/bin/env bash
# puppeteer-core, the version the page's scripts are written for, into
# OUT/npm once per tree (it downloads no browser: they drive Debian's
# Chromium). For tools/ci_web.sh and tools/page_speed.sh.
#   tools/install_puppeteer_core.sh OUT
# Fails when npm cannot install it.
set -euo pipefail
version=23.11.1
npm_dir=$1/npm
installed=$npm_dir/node_modules/puppeteer-core/package.json
if [ -f "$installed" ] && grep -q "\"version\": \"$version\"" "$installed"; then exit 0; fi
mkdir -p "$npm_dir"
cd "$npm_dir"
timeout 300 npm install --no-audit --no-fund --loglevel=error "puppeteer-core@$version"
