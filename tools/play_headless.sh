#!/usr/bin/env bash
# Plays the show, or with --reel the extra reel, on the headless runner of a build: the sound
# into OUT/show.wav (reel.wav), a screen every two seconds of what plays into OUT/shots/, the
# trace into OUT/trace.txt. ./run does this where there is no display and no terminal.
# Usage: tools/play_headless.sh BUILD OUT [--reel]
set -u
build=${1:?usage: tools/play_headless.sh BUILD OUT [--reel]}
out=${2:?usage: tools/play_headless.sh BUILD OUT [--reel]}
what=show reel=() name=Show
if [ "${3:-}" = --reel ]; then what=reel reel=(--reel) name=Reel; fi
# The length as the player counts it, from the one place that says it.
length=$(sed -n "s/^constexpr int k${name}Length = \([0-9]*\);\$/\1/p" "$(dirname "$0")/../app/timeline.h")
[ -n "$length" ] || { echo "play_headless.sh: no length of the $what in app/timeline.h" >&2; exit 1; }
out=$(mkdir -p "$out" && cd "$out" && pwd) || exit 1
rm -rf "$out/shots" && mkdir -p "$out/shots"
shots=()
for ((t = 48; t <= length; t += 48)); do shots+=("--png" "$t:$out/shots/$(printf 'tick%04d' $t).png"); done
"$build/humppa-run" "${reel[@]}" --data "$build/data" --wav "$out/$what.wav" --trace "$out/trace.txt" "${shots[@]}" >/dev/null
status=$?
echo "Sound: $out/$what.wav   Screens, every two seconds: $out/shots/   Trace: $out/trace.txt"
exit $status
