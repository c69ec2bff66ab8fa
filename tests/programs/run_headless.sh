#!/usr/bin/env bash
# ./run's headless path (tools/play_headless.sh) for the show and for the reel: status 0, the
# sound, the trace and a screen every two seconds up to the end of what plays.
set -u
build=$(cd "${1:?usage: run_headless.sh BUILD_DIR}" && pwd) || exit 1
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for what in show reel; do
  option=() length=2511
  [ $what = reel ] && option=(--reel) length=1121
  "$source/tools/play_headless.sh" "$build" "$work/$what" "${option[@]}" >"$work/out" 2>"$work/err"
  status=$?
  problem=""
  [ $status = 0 ] || problem+=" status $status ($(head -c 300 "$work/err"));"
  [ -s "$work/$what/$what.wav" ] || problem+=" no $what.wav;"
  tail -n1 "$work/$what/trace.txt" 2>/dev/null | grep -qx "exit 0" || problem+=" the trace does not end with exit 0;"
  shots=$(ls "$work/$what/shots" 2>/dev/null | wc -l)
  [ "$shots" = $((length / 48)) ] || problem+=" $shots screens, expected $((length / 48));"
  last=$(printf 'tick%04d.png' $((length / 48 * 48)))
  [ -s "$work/$what/shots/$last" ] || problem+=" no $last;"
  if [ -n "$problem" ]; then
    echo "FAIL $what:$problem"
    failed=1
  else
    echo "ok   $what: $shots screens to $last, $(cat "$work/out")"
  fi
done
exit $failed
