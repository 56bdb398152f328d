#!/bin/sh
# A shipped catalogue (or folder of them) is generated: its tool must write it
# again byte for byte. Skipped (exit 77) where no Python has PyEphem (Debian's
# python3-ephem), which the tools read the sky from.
#   generator_test.sh SOURCE_DIR SCRATCH_DIR TOOL SHIPPED
# TOOL is run with one argument, the path to write; SHIPPED is the file or
# folder of the source tree it must give.
set -eu
source_dir=$1
scratch=$2
tool=$3
shipped=$4
for python in /usr/bin/python3 python3; do
  if "$python" -c "import ephem" 2>/dev/null; then
    rm -rf "$scratch"
    mkdir -p "$scratch"
    out="$scratch/regenerated"
    "$python" "$source_dir/$tool" "$out"
    if diff -r "$source_dir/$shipped" "$out" >/dev/null; then
      rm -rf "$scratch"
      exit 0
    fi
    echo "$tool writes another $shipped with PyEphem" \
      "$("$python" -c "import ephem; print(ephem.__version__)"); the difference:"
    diff -r "$source_dir/$shipped" "$out" | head -40
    exit 1
  fi
done
echo "no Python with PyEphem (python3-ephem): not checked"
exit 77
