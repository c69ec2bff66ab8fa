#!/bin/bash
# Fuzzes the picture reader for about 45 seconds: a separate clang build with HUMPPA_FUZZ in
# BUILD/fuzz, a small seed corpus, libFuzzer with the address and undefined-behaviour
# sanitizers. Fails on any crash or sanitizer report; exit 77 (skipped) without clang.
# Usage: pcx_fuzz.sh BUILD_DIR [SECONDS]
set -u
build=${1:?usage: pcx_fuzz.sh BUILD_DIR [SECONDS]}
build=$(cd "$build" && pwd) || exit 1
seconds=${2:-45}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "skipped: clang is not installed (Debian: clang libclang-rt-14-dev)"
  exit 77
fi

fuzz_build=$build/fuzz
if ! cmake -S "$source_dir" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DHUMPPA_FUZZ=ON -DHUMPPA_BENCH=OFF \
    >"$fuzz_build.configure.log" 2>&1; then
  cat "$fuzz_build.configure.log"
  echo "the fuzz build could not be configured" >&2
  exit 1
fi
if ! cmake --build "$fuzz_build" --target pcx_fuzz -j "$(nproc)" >"$fuzz_build.build.log" 2>&1; then
  tail -40 "$fuzz_build.build.log"
  # Without the fuzzer runtime clang cannot link the target: say so and skip.
  if grep -q "libclang_rt.fuzzer" "$fuzz_build.build.log"; then
    echo "skipped: clang's libFuzzer runtime is missing (Debian: libclang-rt-14-dev)"
    exit 77
  fi
  echo "the fuzz target did not build" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
# Seeds: the first byte picks the format (even: PCX, odd: bare run-length), the rest is the file.
# A 4 x 2 PCX with a run, a plain 0xC0 and a truncated end; a 3 x 2 bare file; a header alone.
header() {  # width-1 and height-1 as Xmax and Ymax, then zeros up to byte 128
  printf '\x00\x0a\x05\x01\x08\x00\x00\x00\x00'
  printf "\\x$(printf %02x "$1")\\x00\\x$(printf %02x "$2")\\x00"
  head -c 116 /dev/zero
}
{ header 3 1; printf '\xc3\x07\xc0\x01\xc1'; } >"$work/corpus/pcx"
printf '\x01\x02\x00\x01\x00\xc3\x06\xc0\x01\x02' >"$work/corpus/bare"
header 9 9 >"$work/corpus/header"

cd "$work" || exit 1
"$fuzz_build/fuzz/pcx_fuzz" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048 \
  -print_final_stats=1 corpus >fuzz.log 2>&1
status=$?
tail -20 fuzz.log
if [ $status -ne 0 ]; then
  echo "the fuzzer found a fault (status $status); the input is above" >&2
  ls crash-* leak-* timeout-* oom-* 2>/dev/null
  exit 1
fi
echo "no fault in ${seconds} s of fuzzing"
