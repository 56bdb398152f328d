#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time, seeded from the
# test fixtures. Any finding fails the script (and so the CI run).
#   CORVALEN_FUZZ_SECONDS   time per fuzzer (default 30)
#   CORVALEN_FUZZ_BUILD_DIR build directory (default build-fuzz)
#   CORVALEN_CMAKE_ARGS     further CMake options (CI: -DCORVALEN_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${CORVALEN_FUZZ_SECONDS:-30}
build_dir=${CORVALEN_FUZZ_BUILD_DIR:-build-fuzz}

# python3 picks the seeds out of the test fixtures.
tools/install_packages.sh clang libclang-rt-14-dev python3

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVALEN_FUZZ=ON -DCORVALEN_SANITIZE=ON -DCORVALEN_TESTS=OFF -DCORVALEN_BENCH=OFF ${CORVALEN_CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$(nproc)" --target fuzzers

# Seeds: the shipped catalogue and the body files of the catalogue tests (the
# fixture files there, and every string literal of the body file test, which
# holds its fixtures inline), and for the number fuzzer every token of those.
corpus_files=fuzz/corpus-body_file
corpus_numbers=fuzz/corpus-number_text
mkdir -p "$corpus_files" "$corpus_numbers" "$build_dir/artifacts"
cp SOLAR.CVN "$corpus_files/seed-solar.cvn"
python3 - "$corpus_files" "$corpus_numbers" <<'PYTHON'
import ast, hashlib, os, re, sys
files_dir, numbers_dir = sys.argv[1], sys.argv[2]

def put(directory, data):
    name = "seed-" + hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(directory, name), "wb") as out:
        out.write(data)

sources = ["SOLAR.CVN"]
literal = re.compile(r'"(?:[^"\\\n]|\\.)*"')
for name in sorted(os.listdir("tests/catalogue")):
    path = os.path.join("tests/catalogue", name)
    if name.endswith(".cpp"):
        for text in literal.findall(open(path, encoding="utf-8").read()):
            try:
                value = ast.literal_eval(text).encode("latin-1", "replace")
            except (ValueError, SyntaxError):
                continue
            put(files_dir, value)
            for token in value.split():
                put(numbers_dir, token)
    elif os.path.isfile(path) and name.endswith(".cvn"):
        sources.append(path)
for path in sources:
    data = open(path, "rb").read()
    put(files_dir, data)
    for token in data.split():
        put(numbers_dir, token)
PYTHON

status=0
for name in body_file number_text; do
  echo "== ${name}_fuzzer for ${seconds} s"
  if ! "$build_dir/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="$build_dir/artifacts/${name}-" -print_final_stats=1 \
      "fuzz/corpus-${name}"; then
    echo "${name}_fuzzer found a problem; see $build_dir/artifacts/" >&2
    status=1
  fi
done
exit $status
