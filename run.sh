#!/usr/bin/env bash
# Build Corvalen (installing what it needs) and run it from the repository root,
# where the default catalogue SOLAR.CVN lives.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh >&2
exec ./build/corvalen "$@"
