#!/usr/bin/env bash
# Fuzzes every reader of outside input with libFuzzer (clang 14): the device's input reports,
# HID report descriptors, preset files, INI and group files and the virtual processor's state
# file. Each target starts from its committed seed corpus and runs for a bounded number of
# inputs and seconds. Exits non-zero when a fuzzer finds a crash, a sanitizer error or a broken
# invariant; the input that did it is left in build-fuzz/.
#   tools/fuzz.sh              200000 inputs, at most 20 s, per target (under 2 minutes)
#   tools/fuzz.sh 1000000 600  more
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200000}"
seconds="${2:-20}"

# clang and its fuzzing runtime are needed here only, not for the normal build.
KDSP_EXTRA_PACKAGES="clang-14 libclang-rt-14-dev" tools/install-deps.sh

build=build-fuzz
CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKDSP_FUZZ=ON -DKDSP_BUILD_TESTS=OFF -DKDSP_BUILD_BENCH=OFF >/dev/null

# target, its folder in the build, its seed corpus, the longest input worth trying
targets=(
  "kdsp_fuzz_record_parser device tests/device/fuzz/corpus 300"
  "kdsp_fuzz_report_descriptor device tests/device/fuzz/descriptor_corpus 1024"
  "kdsp_fuzz_preset_file core tests/core/fuzz/corpus 1024"
  "kdsp_fuzz_ini_file files tests/files/fuzz/corpus 4096"
  "kdsp_fuzz_virtual_state device tests/device/fuzz/state_corpus 20000"
)
names=()
for t in "${targets[@]}"; do read -r name _ <<<"$t"; names+=("$name"); done
cmake --build "$build" --target "${names[@]}"

# New inputs go to scratch folders; the committed seeds are only read.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  read -r name folder corpus maxlen <<<"$t"
  echo "fuzz: $name" >&2
  mkdir -p "$work/$name"
  "$build/$folder/$name" -runs="$runs" -max_total_time="$seconds" -max_len="$maxlen" \
    -artifact_prefix="$build/$name-" -print_final_stats=1 "$work/$name" "$corpus"
done
