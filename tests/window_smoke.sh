#!/usr/bin/env bash
# The window backend for real: humppa under Xvfb shows the tunnel, and Ctrl-C ends it with 130.
set -u
build=$1
command -v Xvfb >/dev/null && command -v import >/dev/null && command -v convert >/dev/null || {
  echo "Xvfb or ImageMagick missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; kill -9 $show 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
cd "$work" || exit 1
SDL_AUDIODRIVER=dummy "$build/humppa" >"$work/out.txt" 2>"$work/err.txt" &
show=$!
seen=""
for i in $(seq 40); do
  sleep 0.2
  import -window root "$work/shot.png" 2>/dev/null || continue
  colours=$(convert "$work/shot.png" -format %c histogram:info:- 2>/dev/null)
  # The tunnel's shades: blue (attribute 01h) and cyan on blue (13h).
  if grep -qi '#0000AA' <<<"$colours" && grep -qi '#00AAAA' <<<"$colours"; then seen=yes; break; fi
done
[ -n "$seen" ] || { echo "no tunnel on the screen"; cat "$work/err.txt"; exit 1; }
kill -INT $show
for _ in $(seq 20); do kill -0 $show 2>/dev/null || break; sleep 0.1; done
if kill -0 $show 2>/dev/null; then echo "Ctrl-C did not end the program"; exit 1; fi
wait $show
status=$?
[ $status -eq 130 ] || { echo "exit status $status after Ctrl-C, expected 130"; cat "$work/err.txt"; exit 1; }
echo "tunnel shown, Ctrl-C ended it with 130"
