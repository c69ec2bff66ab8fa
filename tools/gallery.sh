#!/usr/bin/env bash
# Renders the README's gallery into docs/gallery/: frames of the headless runner at chosen
# ticks, halved to 320 x 240: the pictures by dropping pixels (their own colours stay), the
# text-mode tunnel by averaging (its shade characters become the shades they look like).
# Needs a build and ImageMagick.
set -eu
cd "$(dirname "$0")/.."
shots=(20:tunnel 200:title 350:father 700:gestures 1550:cow 1700:machine 2100:plasma 2400:end)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=()
for shot in "${shots[@]}"; do args+=(--png "${shot%%:*}:$work/${shot#*:}.png"); done
build/humppa-run --data build/data "${args[@]}" >/dev/null
mkdir -p docs/gallery
for shot in "${shots[@]}"; do
  name=${shot#*:}
  filter=point
  [ "$name" = tunnel ] && filter=box
  convert "$work/$name.png" -filter $filter -resize 320x240 -strip PNG8:"docs/gallery/$name.png"
done
