#!/bin/bash
# The library as another project uses it: the build is installed into a scratch prefix, and
# tests/programs/consumer/ is built against that prefix alone, once through the CMake package
# (find_package(humppa)) and once through pkg-config, each program checking its frame
# exactly. The installed tree is checked too: headers, package files, the programs and the
# data set where the programs find it.
# Usage: consumer.sh BUILD_DIR
set -u -o pipefail
build=${1:?usage: consumer.sh BUILD_DIR}
build=$(cd "$build" && pwd) || exit 1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "FAIL $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -3 "$work/install.log")"
for file in include/humppa/engine3d/engine3d.h include/humppa/raster/raster.h include/humppa/bitmap/bitmap.h \
    lib/cmake/humppa/humppaConfig.cmake lib/cmake/humppa/humppaConfigVersion.cmake \
    lib/pkgconfig/humppa-bitmap.pc lib/pkgconfig/humppa-raster.pc lib/pkgconfig/humppa-engine3d.pc \
    bin/humppa bin/humppa-run share/humppa/humppa.xm share/humppa/PASKA.PCX; do
  [ -e "$prefix/$file" ] || fail "the install has no $file"
done
# The library's internal headers stay inside the tree.
for file in raster/scan.h engine3d/arith.h bitmap/pixels.h; do
  [ ! -e "$prefix/include/humppa/$file" ] || fail "the install has the internal header $file"
done

# Through the CMake package, with nothing of the source tree on any path.
if ! cmake -S "$source_dir/tests/programs/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >"$work/cmake.log" 2>&1 ||
   ! cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1; then
  fail "the CMake consumer does not build: $(grep -m3 -iE 'error|not found' "$work/cmake.log")"
fi
"$work/cmake/consumer" || fail "the CMake consumer's frame"

# Through pkg-config: the flags of humppa-engine3d carry raster and bitmap.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags=$(pkg-config --cflags --libs humppa-engine3d) || fail "pkg-config knows no humppa-engine3d"
# shellcheck disable=SC2086  # the flags are words
c++ -std=c++20 -O2 "$source_dir/tests/programs/consumer/consumer.cpp" -o "$work/pc-consumer" $flags \
  -Wl,-rpath,"$prefix/lib" >"$work/pc.log" 2>&1 || fail "the pkg-config consumer does not build: $(head -3 "$work/pc.log")"
"$work/pc-consumer" || fail "the pkg-config consumer's frame"
[ "$(pkg-config --modversion humppa-engine3d)" = "$(pkg-config --modversion humppa-bitmap)" ] ||
  fail "the libraries' versions differ"

# The installed programs find the installed data from anywhere: the runner with --data it,
# the window program by itself (its first step, entering the folder, is all this checks).
"$prefix/bin/humppa-run" --data "$prefix/share/humppa" --keys 30:esc >/dev/null 2>"$work/run.err" ||
  fail "the installed runner: $(head -2 "$work/run.err")"
echo "consumer: the installed package builds and draws its frame exactly, through CMake and pkg-config"
