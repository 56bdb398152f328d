#!/usr/bin/env bash
# Checks an AppStream metainfo file as software centres read it: valid under
# Debian's appstreamcli with no error and no warning, naming the desktop
# entry and the licences, and, with a homepage, naming as its screenshots
# pictures that the repository's docs/ really holds below that address.
#   check_metainfo.sh METAINFO SOURCE_DIR [HOMEPAGE]
# Without HOMEPAGE the file must name no screenshots (it has no address to
# give them). Where appstreamcli is not installed, only the validation is
# left out.
set -u
metainfo=$1 source=$2 homepage=${3:-}

fail() {
  echo "FAIL: $metainfo: $*"
  exit 1
}

if command -v appstreamcli >/dev/null; then
  log=$(appstreamcli validate --no-net "$metainfo" 2>&1) || { echo "$log"; fail "appstreamcli refused it"; }
  ! echo "$log" | grep -q '^[EW]:' || { echo "$log"; fail "appstreamcli warned"; }
else
  echo "note: appstreamcli missing; $metainfo was not validated"
fi
grep -qF '<launchable type="desktop-id">corvalen.desktop</launchable>' "$metainfo" ||
  fail "it does not name the desktop entry"
grep -qF '<project_license>MIT AND GPL-2.0-or-later</project_license>' "$metainfo" || fail "it names no licences"

images=$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo")
if [ -z "$homepage" ]; then
  [ -z "$images" ] || fail "it names screenshots without a homepage to find them at"
  echo "$metainfo: valid; the desktop entry and the licences, and no homepage for screenshots"
  exit 0
fi
homepage=${homepage%/}
grep -qF "<url type=\"homepage\">$homepage/</url>" "$metainfo" || fail "it does not name the homepage $homepage/"
[ -n "$images" ] || fail "it names no screenshots"
for image in $images; do
  case "$image" in
    "$homepage"/docs/*.png) [ -s "$source/docs/${image#"$homepage"/docs/}" ] || fail "$image is no picture of docs/" ;;
    *) fail "the screenshot $image is not below $homepage/docs/" ;;
  esac
done
echo "$metainfo: valid; the desktop entry, the licences and $(echo "$images" | wc -l) screenshots"
