#!/bin/bash
# The headless runner's outputs that cannot be written, as a user meets them: each case must
# end with exactly one line on standard error, the expected status, and no file left behind
# but the ones named (a failed video is removed; nothing temporary stays).
# Usage: runner_failures.sh BUILD_DIR
set -u
build=${1:?usage: runner_failures.sh BUILD_DIR}
build=$(cd "$build" && pwd) || exit 1
runner=$build/humppa-run
data=$build/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | file size limit in KiB (- for none) | options | status | words of the line | files left
cases=(
  "trace on a full disk|-|--trace /dev/full|4|cannot write the trace file /dev/full: No space left|"
  "sound on a full disk|-|--wav /dev/full|4|cannot write the sound file /dev/full: No space left|"
  "picture in no folder|-|--png 100:/nonexistent/x.png|2|cannot write the picture /nonexistent/x.png|"
  "picture that fails|-|--png 30:/proc/x.png|4|cannot write the picture /proc/x.png|"
  "trace in no folder|-|--trace /nonexistent/t.txt|2|cannot write the trace file /nonexistent/t.txt|"
  "video of no format|-|--video v.notaformat|2|cannot tell a video format from the name|"
  "video in no folder|-|--video /nonexistent/v.mp4|2|cannot write the video /nonexistent/v.mp4|"
  "video in a sound format|-|--video v.wav|2|cannot hold h264 video|"
  "ffv1 in mp4|-|--codec ffv1 --video v.mp4|2|cannot hold ffv1 video|"
  "unknown codec|-|--codec nope --video v.mkv|2|unknown codec nope|"
  "scale 0|-|--scale 0 --video v.mkv|2|bad scale 0|"
  "scale too big|-|--scale 9 --video v.mkv|2|bad scale 9|"
  "video past the size limit|300|--video big.mp4|4|cannot write the video|"
  "lossless video past the size limit|300|--codec h264rgb --video big.mkv|4|cannot write the video|"
  "sound past the size limit|300|--wav big.wav|4|cannot write the sound file|big.wav"
  "video and trace, the video fails|300|--trace t.txt --video big.mp4|4|cannot write the video|t.txt"
  "clip start not a number|-|--start soon --trace t.txt|2|bad --start soon|"
  "clip stop not a whole tick|-|--stop 12.5|2|bad --stop 12.5|"
  "clip stop before its start|-|--start 100 --stop 50 --trace t.txt|2|stop 50 is not after its start 100|"
  "clip of no ticks|-|--start 100 --stop 100|2|stop 100 is not after its start 100|"
  "picture outside the clip|-|--start 100 --stop 150 --png 160:x.png|2|--png 160 is outside the clip 100..150|"
  "clip stop past the end|-|--stop 300 --trace t.txt --wav s.wav --png 100:x.png|2|stop at tick 300 is past the run's end|"
  "clip start past the end|-|--start 300 --stop 400 --trace t.txt|2|start at tick 300 is past the run's end|"
  "clip video past the end|-|--start 100 --stop 300 --video v.mp4|2|stop at tick 300 is past the run's end|"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name limit options status words left <<<"$entry"
  dir=$work/case && rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
  # shellcheck disable=SC2086  # the options are words
  (if [ "$limit" != - ]; then ulimit -f "$limit"; fi
   exec timeout 120 "$runner" --data "$data" --keys 200:esc $options >/dev/null 2>"$work/err")
  got=$?
  lines=$(wc -l <"$work/err")
  files=$(ls -A "$dir" | tr '\n' ' ' | sed 's/ $//')
  problem=""
  [ "$got" = "$status" ] || problem+=" status $got, expected $status;"
  [ "$lines" = 1 ] || problem+=" $lines lines on standard error;"
  grep -qF -- "$words" "$work/err" || problem+=" the line does not say '$words';"
  [ "$files" = "$left" ] || problem+=" files left: '$files', expected '$left';"
  if [ -n "$problem" ]; then
    echo "FAIL $name ($options):$problem"
    sed 's/^/    stderr: /' "$work/err"
    failed=1
  else
    echo "ok   $name: $(cat "$work/err")"
  fi
done
exit $failed
