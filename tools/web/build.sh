#!/usr/bin/env bash
# Builds the show's web page with Debian's emscripten into WEB_DIR/page:
# first, once, zlib, libpng and libxmp for WebAssembly from Debian's source packages (the
# versions installed for the native build), then the page itself. The native build folder
# (default build) must be built first: it holds the data set and the text font.
# Usage: tools/web/build.sh [WEB_DIR [NATIVE_DIR]]   (defaults build-web and build)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
web=$(realpath -m "${1:-$root/build-web}")
native=$(realpath -m "${2:-$root/build}")
jobs=$(nproc 2>/dev/null || echo 2)

fail() { echo "web build: $*" >&2; exit 1; }
command -v emcc >/dev/null || fail "emscripten is missing (Debian package emscripten)"
[ -f "$native/data/.stamp" ] && [ -f "$native/generated/font_data.inc" ] ||
  fail "no native build in $native (the data set and the font come from it): build it first"
# emscripten's JavaScript tools need Debian's node modules, which a node of another origin
# does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$web"
exec 9>"$web/.lock"
flock 9  # one build at a time: ./run --web and the web test may start together

deps=$web/deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"

# apt with a configuration of our own: the deb-src entries of the mirrors this machine uses,
# its own lists and cache, so the system's sources stay as they are and no root is needed.
aptdir=$deps/apt
apt_src() {
  local tool=$1 sandbox=()
  shift
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  "$tool" -q -o Dir::Etc::SourceList="$aptdir/sources.list" -o Dir::Etc::SourceParts="$aptdir/parts" \
    -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir/cache" "${sandbox[@]}" "$@"
}
apt_setup() {
  [ -f "$aptdir/.updated" ] && return 0
  mkdir -p "$aptdir/parts" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  : >"$aptdir/sources.list"
  # One-line entries and deb822 stanzas of Debian's mirrors, turned into source entries.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]\(.*debian.*\)$/deb-src \1/p' "$f" >>"$aptdir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ && !/Enabled: *no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >"$aptdir/parts/$(basename "$f")"
  done
  [ -s "$aptdir/sources.list" ] || ls "$aptdir/parts"/*.sources >/dev/null 2>&1 ||
    fail "no Debian mirror found in /etc/apt to fetch source packages from"
  apt_src apt-get update >"$aptdir/update.log" 2>&1 || { cat "$aptdir/update.log" >&2; fail "apt-get update of the source lists failed"; }
  touch "$aptdir/.updated"
}

# Unpacks the source package of the installed development package DEV into deps/src and
# prints its folder: the installed version first, then what the mirror offers, newest first
# (a security update's sources are sometimes listed before the mirror has them).
fetch_source() {
  local dev=$1 name version dir
  name=$(dpkg-query -W -f='${source:Package}' "$dev" 2>/dev/null) || fail "$dev is not installed"
  version=$(dpkg-query -W -f='${source:Version}' "$dev")
  for dir in "$deps/src/$name"-*/; do
    [ -f "$dir/.fetched" ] && { echo "${dir%/}"; return 0; }
  done
  apt_setup
  local versions
  versions=$( (echo "$version"; apt_src apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV) | awk '!seen[$0]++')
  for v in $versions; do
    rm -rf "$deps/src/tmp" && mkdir -p "$deps/src/tmp"
    if (cd "$deps/src/tmp" && apt_src apt-get source "$name=$v" >"$deps/src/$name.log" 2>&1); then
      dir=$(find "$deps/src/tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      [ -n "$dir" ] || continue
      mv "$dir" "$deps/src/$name-$v" && rm -rf "$deps/src/tmp"
      touch "$deps/src/$name-$v/.fetched"
      echo "$deps/src/$name-$v"
      return 0
    fi
  done
  cat "$deps/src/$name.log" >&2
  fail "could not fetch the sources of $name"
}

stamp() { [ -f "$prefix/.$1" ]; }
timed() { local t=$SECONDS; "$@"; echo "web build: $1 took $((SECONDS - t)) s"; }

build_zlib() {
  local src
  src=$(fetch_source zlib1g-dev)
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" >"$deps/zlib.log" 2>&1 &&
    emmake make -j "$jobs" install >>"$deps/zlib.log" 2>&1) || { tail -20 "$deps/zlib.log" >&2; fail "zlib did not build"; }
  touch "$prefix/.zlib"
}

# libpng's sources compiled straight, with its prebuilt configuration: the show only links it
# (the screen captures of the headless runner), the page never writes a picture.
build_libpng() {
  local src
  src=$(fetch_source libpng-dev)
  (cd "$src" && cp scripts/pnglibconf.h.prebuilt pnglibconf.h &&
    mkdir -p wasm && for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset \
      pngtrans pngwio pngwrite pngwtran pngwutil; do
      emcc -O2 -I. -I"$prefix/include" -c "$f.c" -o "wasm/$f.o" &
    done && wait && emar rcs "$prefix/lib/libpng.a" wasm/*.o &&
    cp png.h pngconf.h pnglibconf.h "$prefix/include/") >"$deps/libpng.log" 2>&1 ||
    { tail -20 "$deps/libpng.log" >&2; fail "libpng did not build"; }
  touch "$prefix/.libpng"
}

build_libxmp() {
  local src
  src=$(fetch_source libxmp-dev)
  (cd "$src" && emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared --enable-static \
      --prefix="$prefix" >"$deps/libxmp.log" 2>&1 &&
    emmake make -j "$jobs" >>"$deps/libxmp.log" 2>&1 && emmake make install >>"$deps/libxmp.log" 2>&1) ||
    { tail -20 "$deps/libxmp.log" >&2; fail "libxmp did not build"; }
  touch "$prefix/.libxmp"
}

stamp zlib || timed build_zlib
stamp libpng || timed build_libpng
stamp libxmp || timed build_libxmp

# The page: the show's layers and the browser backend, in a CMake build of their own.
t=$SECONDS
# Configured every time (a second or two): the native folder may have moved.
emcmake cmake -S "$root" -B "$web" -DCMAKE_BUILD_TYPE=Release -DHUMPPA_NATIVE_BUILD="$native" \
  -DHUMPPA_WEB_PREFIX="$prefix" >"$web/configure.log" 2>&1 || { cat "$web/configure.log" >&2; fail "cmake could not configure the page"; }
cmake --build "$web" -j "$jobs" || fail "the page did not build"
echo "web build: the page is in $web/page ($((SECONDS - t)) s)"
