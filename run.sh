#!/usr/bin/env bash
# Build Corvalen, the program alone (installing only what it needs), and run it
# from the repository root, where the default catalogue SOLAR.CVN lives. The
# tests and benchmarks are test.sh's.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh program >&2
exec ./build/corvalen "$@"
