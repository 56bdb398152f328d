#!/usr/bin/env bash
# The glyphs as font_data.cpp, for a build for another machine (the page, the
# arm64 check), made by a host build of font_embed; the file is replaced only
# when its contents change, so that nothing is rebuilt for nothing.
#   tools/host_font_data.sh DIR      writes DIR/font_embed and DIR/font_data.cpp
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
mkdir -p "$dir"
g++ -std=c++20 -O2 -Isrc tools/font_embed.cpp src/platform/cp437.cpp -lz -o "$dir/font_embed"
"$dir/font_embed" /usr/share/unifont/unifont.hex /usr/share/consolefonts/Uni2-VGA8.psf.gz "$dir/font_data.cpp.new"
if ! cmp -s "$dir/font_data.cpp.new" "$dir/font_data.cpp" 2>/dev/null; then
  mv "$dir/font_data.cpp.new" "$dir/font_data.cpp"
else
  rm "$dir/font_data.cpp.new"
fi
