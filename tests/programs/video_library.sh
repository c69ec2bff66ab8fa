#!/bin/bash
# The runner opens its video encoder library only to record: it is found beside the runner or
# in the installed library folder, and without it (or with one that does not load) a
# recording ends with one line and status 2 while every other run plays as before.
# Usage: video_library.sh BUILD_DIR
set -u
build=${1:?usage: video_library.sh BUILD_DIR}
build=$(cd "$build" && pwd) || exit 1
data=$build/data
library=$build/libhumppa-video.so
[ -f "$library" ] || { echo "no $library"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The installed layout: the programs' and the libraries' folders as this build installs them.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
bindir=$(setting CMAKE_INSTALL_BINDIR)
libdir=$(setting CMAKE_INSTALL_LIBDIR)

# The runner alone, with nothing beside it.
alone() { mkdir -p "$1" && cp "$build/humppa-run" "$1/"; }
# name | how the runner is laid out in DIR | options | status | words of the one line on
# standard error (- when it works) | file made
cases=(
  "no library, a video|alone \$dir|--video v.mp4|2|libhumppa-video.so is neither beside|"
  "no library, no video|alone \$dir|--trace t.txt|0|-|t.txt"
  "a library that does not load|alone \$dir; echo no >\$dir/libhumppa-video.so|--video v.mp4|2|cannot record a video:|"
  "the library beside the runner|alone \$dir; cp $library \$dir/|--codec h264rgb --video v.mkv|0|-|v.mkv"
  "the installed library|alone \$dir/$bindir; mkdir -p \$dir/$libdir/humppa; cp $library \$dir/$libdir/humppa/|--codec h264rgb --video v.mkv|0|-|v.mkv"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name layout options status words made <<<"$entry"
  dir=$work/case && rm -rf "$dir" && mkdir -p "$dir" || exit 1
  eval "$layout"
  runner=$(find "$dir" -name humppa-run)
  out=$work/out && rm -rf "$out" && mkdir -p "$out" && cd "$out" || exit 1
  # shellcheck disable=SC2086  # the options are words
  timeout 120 "$runner" --data "$data" --keys 100:esc $options >/dev/null 2>"$work/err"
  got=$?
  lines=$(wc -l <"$work/err")
  files=$(ls -A "$out" | tr '\n' ' ' | sed 's/ $//')
  problem=""
  [ "$got" = "$status" ] || problem+=" status $got, expected $status;"
  # (a recording that works ends with a line of how fast it went)
  if [ "$words" != - ]; then
    [ "$lines" = 1 ] || problem+=" $lines lines on standard error;"
    grep -qF -- "$words" "$work/err" || problem+=" the line does not say '$words';"
  fi
  [ "$files" = "$made" ] || problem+=" files made: '$files', expected '$made';"
  if [ -n "$problem" ]; then
    echo "FAIL $name ($options):$problem"
    sed 's/^/    stderr: /' "$work/err"
    failed=1
  else
    echo "ok   $name: $(cat "$work/err")"
  fi
done
exit $failed
