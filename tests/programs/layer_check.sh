#!/usr/bin/env bash
# The layer check (tools/layercheck.cmake) on a copy of the tree: it passes on the tree as it
# is, and fails, naming the file and the include, on each include planted where it is not allowed.
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check() { cmake -DSOURCE_DIR="$1" -P "$src/tools/layercheck.cmake" 2>&1; }

copy() {
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/tools"
  cp "$src/tools/layers.txt" "$tmp/tree/tools/"
  for d in bitmap raster scenes driver app platform engine3d reel; do
    [ -d "$src/$d" ] && cp -r "$src/$d" "$tmp/tree/"
  done
}

copy
if ! out=$(check "$tmp/tree"); then echo "the check refuses the tree as it is:"; echo "$out"; exit 1; fi

status=0
# file to plant into | include | what the failure must say
cases=(
  'bitmap/pcx.cpp|driver/fatal.h|layer bitmap may not use driver'
  'raster/line.cpp|scenes/frame.h|layer raster may not use scenes'
  'engine3d/render.cpp|platform/vga.h|layer engine3d may not use platform'
  'engine3d/engine3d.h|driver/screen.h|layer engine3d may not use driver'
  'scenes/cow.cpp|show/show.h|layer scenes may not use show'
  'driver/assets.cpp|scenes/scenes.h|layer driver may not use scenes'
  'platform/machine.cpp|platform/virtual/virtual.h|layer platform may not use platform_virtual'
  'platform/sdl/window.h|platform/virtual/virtual.h|layer platform_sdl may not use platform_virtual'
  'platform/web/page.cpp|platform/sdl/window.h|layer platform_web may not use platform_sdl'
  'platform/null/null.cpp|platform/virtual/virtual.h|layer platform_null may not use platform_virtual'
  'bitmap/bitmap.h|nowhere/file.h|not a layer of tools/layers.txt'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include message <<<"$c"
  copy
  printf '#include "%s"\n' "$include" >>"$tmp/tree/$file"
  if out=$(check "$tmp/tree"); then
    echo "FAIL: $file including $include passed the check"; status=1
  elif ! grep -qF "$file: #include \"$include\": $message" <<<"$out"; then
    echo "FAIL: $file including $include: the failure does not say \"$message\":"; echo "$out"; status=1
  fi
done
exit $status
