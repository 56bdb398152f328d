#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time, seeded from the
# test fixtures. Any finding fails the script (and so the CI run).
#   body_file, number_text: the catalogue's reader and number texts
#   program:                the whole program driven by random keys
#   key_decoder:            terminal input split into reads every which way
#   CORVALEN_FUZZ_SECONDS   time per fuzzer (default 20)
#   CORVALEN_FUZZ_BUILD_DIR build directory (default build-fuzz)
#   CORVALEN_CMAKE_ARGS     further CMake options (CI: -DCORVALEN_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${CORVALEN_FUZZ_SECONDS:-20}
build_dir=${CORVALEN_FUZZ_BUILD_DIR:-build-fuzz}

# python3 picks the seeds out of the test fixtures; the program fuzzer builds
# the whole platform, with its libraries and fonts.
tools/install_packages.sh clang libclang-rt-14-dev python3 cmake make pkg-config libsdl2-dev \
  libncurses-dev libpng-dev zlib1g-dev unifont console-setup-linux

read -r -a cmake_args <<<"${CORVALEN_CMAKE_ARGS:-}"
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVALEN_FUZZ=ON -DCORVALEN_SANITIZE=ON -DCORVALEN_TESTS=OFF -DCORVALEN_BENCH=OFF "${cmake_args[@]}"
cmake --build "$build_dir" -j "${CORVALEN_JOBS:-$(nproc)}" --target fuzzers

# Seeds: the shipped catalogue and the body files of the catalogue tests (the
# fixture files there, and every string literal of the body file test, which
# holds its fixtures inline), and for the number fuzzer every token of those.
corpus_files=fuzz/corpus-body_file
corpus_numbers=fuzz/corpus-number_text
corpus_program=fuzz/corpus-program
corpus_keys=fuzz/corpus-key_decoder
mkdir -p "$corpus_files" "$corpus_numbers" "$corpus_program" "$corpus_keys" "$build_dir/artifacts"
cp SOLAR.CVN "$corpus_files/seed-solar.cvn"
python3 - "$corpus_files" "$corpus_numbers" "$corpus_program" "$corpus_keys" <<'PYTHON'
import ast, hashlib, os, re, sys
files_dir, numbers_dir, program_dir, keys_dir = sys.argv[1:5]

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

# The key decoder: the byte strings of its test's tables.
for text in literal.findall(open("tests/platform/terminal_key_decoder_test.cpp", encoding="utf-8").read()):
    try:
        put(keys_dir, ast.literal_eval(text).encode("latin-1", "replace"))
    except (ValueError, SyntaxError):
        pass

# The program: a walk to each command, in the fuzzer's key bytes (0 Enter,
# 2 Esc, 4 Backspace, 6 Down, 12 Page Down, 127 and up: time passing).
enter, esc, down, pgdn, wait = b"\x00", b"\x02", b"\x06", b"\x0c", b"\xff"
walks = [
    enter + wait * 4 + b"+*" + enter + b"c" + wait * 2 + esc,   # simulate: zoom, help, mode, centre
    down + enter + down * 3 + enter + b"1.5" + enter,           # dt in hours
    down * 2 + enter + enter + b"Vulcan" + enter + esc,         # add a body
    down * 2 + enter + down + enter + esc,                      # edit a body
    down * 3 + enter + down + enter + enter,                    # delete a body
    down * 4 + enter + pgdn + pgdn + esc,                       # the data report
    down * 6 + enter + b"OUT.CVN" + enter + down + enter + b"OUT.CVN" + enter,  # save, load
    down * 5 + enter + b"MISSING.CVN" + enter + enter,          # a load that fails
    down * 6 + enter + b".1..t..tmp" + enter,                   # a save named like a temporary file
]
for walk in walks:
    put(program_dir, walk)
PYTHON

# Absolute paths: the program fuzzer runs each input in a scratch folder.
artifacts=$(cd "$build_dir/artifacts" && pwd)
status=0
for name in body_file number_text program key_decoder; do
  echo "== ${name}_fuzzer for ${seconds} s"
  # A key script of a thousand keys reaches every screen; longer ones only
  # take longer.
  max_len=65536
  [ "$name" = program ] && max_len=1024
  if ! "$build_dir/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$max_len" -artifact_prefix="$artifacts/${name}-" -print_final_stats=1 \
      "$PWD/fuzz/corpus-${name}"; then
    echo "${name}_fuzzer found a problem; see $build_dir/artifacts/" >&2
    status=1
  fi
done
exit $status
