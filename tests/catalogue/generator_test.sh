#!/bin/sh
# SOLAR.CVN is generated: tools/make_solar.py must write it again byte for byte.
# Skipped (exit 77) where no Python has PyEphem (Debian's python3-ephem).
#   solar_generator_test.sh SOURCE_DIR SCRATCH_DIR
set -eu
source_dir=$1
scratch=$2
for python in /usr/bin/python3 python3; do
  if "$python" -c "import ephem" 2>/dev/null; then
    mkdir -p "$scratch"
    out="$scratch/SOLAR.CVN.regenerated"
    "$python" "$source_dir/tools/make_solar.py" "$out"
    if cmp "$out" "$source_dir/SOLAR.CVN"; then
      rm -f "$out"
      exit 0
    fi
    echo "tools/make_solar.py writes another SOLAR.CVN with PyEphem" \
      "$("$python" -c "import ephem; print(ephem.__version__)"); the difference:"
    diff "$source_dir/SOLAR.CVN" "$out" | head -40
    exit 1
  fi
done
echo "no Python with PyEphem (python3-ephem): not checked"
exit 77
