#!/usr/bin/env bash
# Fuzzes the device input-report parser with libFuzzer (clang 14) for a fixed number of
# inputs, starting from the seed corpus in tests/device/fuzz/corpus. Exits non-zero when
# the fuzzer finds a crash, a sanitizer error or a broken invariant.
#   tools/fuzz.sh            200000 inputs
#   tools/fuzz.sh 1000000    more
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200000}"
build=build-fuzz
CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKDSP_FUZZ=ON -DKDSP_BUILD_TESTS=OFF -DKDSP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target kdsp_fuzz_record_parser
# New inputs go to a scratch folder; the committed seeds are only read.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/device/kdsp_fuzz_record_parser" -runs="$runs" -max_len=300 -artifact_prefix="$build/" \
  "$work" tests/device/fuzz/corpus
