#!/bin/bash
# The picture, rasterizer, 3D engine and reel picture tests again in a debug build with
# AddressSanitizer and UBSan, where the callers' contracts are checked: a write outside a
# buffer or a read outside a texture must be caught there; then the damaged-data sweep with
# that build's runner; then, where the RetroArch core is built, its state tests with the leak
# checker on (a core loaded, played, its states loaded a thousand times and unloaded leaves
# nothing behind). The build goes to BUILD/sanitized.
# Usage: sanitized.sh BUILD_DIR
set -u
build=${1:?usage: sanitized.sh BUILD_DIR}
build=$(cd "$build" && pwd) || exit 1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/sanitized
if ! cmake -S "$source_dir" -B "$out" -DCMAKE_BUILD_TYPE=Debug -DHUMPPA_SANITIZE=ON -DHUMPPA_BENCH=OFF \
    >"$out.configure.log" 2>&1; then
  cat "$out.configure.log"
  exit 1
fi
core=false
grep -q '^LIBRETRO_INCLUDE_DIR:PATH=/' "$out/CMakeCache.txt" && core=true
targets=(humppa_tests humppa-run)
$core && targets+=(humppa_libretro libretro_tests libretro_play)
if ! cmake --build "$out" --target "${targets[@]}" -j "$(nproc)" >"$out.build.log" 2>&1; then
  tail -40 "$out.build.log"
  exit 1
fi
(cd "$out" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ./tests/humppa_tests --gtest_brief=1 --gtest_filter='Engine3d*:Raster*:Poly*:Line*:Shaded*:Lit*:Pcx*:Bitmap*:Blit*:Assets*:Tables*:Tunnel*:*ReelPictures*:ReelFilm*')
units=$?
# Moving in time: snapshots restored, damaged ones refused, and the table of seeks, with the
# leak check on (a seek or a restore that lost track of a picture would show here).
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ./tests/humppa_tests --gtest_brief=1 --gtest_filter='Snapshots*:Seek.FromTheTarget*')
moves=$?
bash "$source_dir/tests/programs/damaged_data.sh" "$build" "$out/humppa-run" | grep -E "FAIL|cases:|skipped"
sweep=${PIPESTATUS[0]}
states=0
if $core; then
  # No quarantine: memory freed is given back as without the sanitizer, so that the thousand
  # loads measure what the core keeps.
  (cd "$out" && ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ./tests/programs/libretro/libretro_tests --gtest_brief=1 \
    --gtest_filter='LibretroCore.ThousandState*:LibretroCore.Refuses*:LibretroCore.StateLoads*:LibretroCore.StateOfThe*:LibretroCore.PlaysAgain*')
  states=$?
fi
# A failure anywhere fails; a sweep that could not run (77) makes the whole a skip, not a pass.
[ $units = 0 ] && [ $moves = 0 ] && { [ $sweep = 0 ] || [ $sweep = 77 ]; } && [ $states = 0 ] || exit 1
[ $sweep = 77 ] && exit 77
exit 0
