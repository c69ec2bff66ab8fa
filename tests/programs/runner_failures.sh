#!/bin/bash
# The headless runner's outputs that cannot be written and data it cannot use, as a user meets
# them: each case must end with exactly one line on standard error, the expected status, and no
# file left behind but the ones named (a failed video is removed; nothing temporary stays). A
# case may first make files in its folder (its setup, run by the shell; $data is the data
# folder); a refused run (status 2) must leave every one of them as it was. A run that hangs
# (on a FIFO, say) is ended by the timeout and fails its status.
# Usage: runner_failures.sh BUILD_DIR
set -u
build=${1:?usage: runner_failures.sh BUILD_DIR}
build=$(cd "$build" && pwd) || exit 1
runner=$build/humppa-run
data=$build/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A data folder of links to the data, with one file replaced: datacopy FOLDER FILE
datacopy() { mkdir "$1" && ln -s "$data"/* "$1"/ && rm "$1/$2"; }

# name | file size limit in KiB (- for none) | options | status | words of the line | files left
# | setup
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
  "clip's sound past the size limit|20|--start 100 --stop 190 --wav big.wav|4|the sound file $work/case/big.wav: File too large|"
  "clip's video past the size limit|20|--start 100 --stop 190 --video big.mp4|4|the video $work/case/big.mp4: File too large|"
  "video and trace, the video fails|300|--trace t.txt --video big.mp4|4|cannot write the video|t.txt"
  "sound and video in one file|-|--wav same.mp4 --video same.mp4|2|are one file|same.mp4|echo old >same.mp4"
  "trace and video in one file|-|--trace same.mp4 --video same.mp4|2|are one file|"
  "trace and sound in one file|-|--trace x --wav x|2|are one file|x|echo old >x"
  "two pictures in one file|-|--png 100:a.png --png 200:a.png|2|are one file|"
  "one file spelled twice|-|--trace t.txt --wav ./t.txt|2|are one file|"
  "one file through a folder and back|-|--trace t.txt --wav sub/../t.txt|2|are one file|sub|mkdir sub"
  "one file and a link to it|-|--png 100:a.png --png 200:link.png|2|are one file|a.png link.png|echo old >a.png; ln -s a.png link.png"
  "one file and a link to a file to be|-|--png 100:a.png --png 200:link.png|2|are one file|link.png|ln -s a.png link.png"
  "one file and a hard link to it|-|--trace one.txt --wav two.txt|2|are one file|one.txt two.txt|echo old >one.txt; ln one.txt two.txt"
  "picture never reached|-|--png 99999:late.png|4|the show ended at tick 200, before tick 99999|"
  "reel picture never reached|-|--reel --png 99999:late.png|4|before tick 99999|"
  "picture named as a folder|-|--trace t.txt --png 100:d.png|2|cannot write the picture|d.png|mkdir d.png"
  "trace refused with the video|-|--trace t.txt --video v.wav|2|cannot hold h264 video|"
  "trace refused with the data|-|--trace t.txt --data nowhere|2|cannot use the data folder nowhere|"
  "trace kept when the sound is refused|-|--trace t.txt --wav /nonexistent/s.wav|2|cannot write the sound file|t.txt|echo old >t.txt"
  "picture a FIFO|-|--data fifo|2|cannot read the picture|fifo|datacopy fifo RIIHI.PCX && mkfifo fifo/RIIHI.PCX"
  "palette a FIFO|-|--data fifo|2|is a FIFO, not a regular file|fifo|datacopy fifo AIJAT.PCX && mkfifo fifo/AIJAT.PCX"
  "picture a folder|-|--data dir|2|is a folder, not a regular file|dir|datacopy dir PASKA.PCX && mkdir dir/PASKA.PCX"
  "picture a device|-|--data dev|2|is a character device|dev|datacopy dev KONE.PCX && ln -s /dev/zero dev/KONE.PCX"
  "module missing|-|--data m|0|the music humppa.xm cannot be loaded (No such file|m|datacopy m humppa.xm"
  "module a FIFO|-|--data m|0|the music humppa.xm cannot be loaded (a FIFO, not a regular file)|m|datacopy m humppa.xm && mkfifo m/humppa.xm"
  "module a folder|-|--data m|0|the music humppa.xm cannot be loaded (a folder, not a regular file)|m|datacopy m humppa.xm && mkdir m/humppa.xm"
  "module a huge sparse file|-|--data m|0|the music humppa.xm cannot be loaded (2147483648 bytes|m|datacopy m humppa.xm && truncate -s 2G m/humppa.xm"
  "module a device|-|--data m|0|the music humppa.xm cannot be loaded (a character device|m|datacopy m humppa.xm && ln -s /dev/zero m/humppa.xm"
  "clip start not a number|-|--start soon --trace t.txt|2|bad --start soon|"
  "clip stop not a whole tick|-|--stop 12.5|2|bad --stop 12.5|"
  "clip start not m:ss|-|--start 1:75|2|bad --start 1:75, expected a tick (1500), seconds (62.5s) or m:ss (1:02.5)|"
  "picture at no moment|-|--png soon:x.png|2|bad --png entry soon:x.png|"
  "picture in seconds outside the clip|-|--start 100 --stop 150 --png 7s:x.png|2|--png 168 is outside the clip 100..150|"
  "clip in seconds past the end|-|--start 12.5s --stop 0:20 --trace t.txt|2|the clip's start 300 is past the run's end at tick 200|"
  "clip stop before its start|-|--start 100 --stop 50 --trace t.txt|2|stop 50 is not after its start 100|"
  "clip of no ticks|-|--start 100 --stop 100|2|stop 100 is not after its start 100|"
  "picture outside the clip|-|--start 100 --stop 150 --png 160:x.png|2|--png 160 is outside the clip 100..150|"
  "clip stop past the end|-|--stop 300 --trace t.txt --wav s.wav --png 100:x.png|2|the clip's stop 300 is past the run's end at tick 200|t.txt|echo old >t.txt"
  "clip start past the end|-|--start 300 --stop 400 --trace t.txt|2|the clip's start 300 is past the run's end at tick 200|"
  "reel clip past the end|-|--reel --start 100 --stop 300 --video v.mp4|2|the clip's stop 300 is past the run's end at tick 200|v.mp4|echo old >v.mp4"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name limit options status words left setup <<<"$entry"
  dir=$work/case && rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
  eval "$setup" || { echo "FAIL $name: its setup failed"; failed=1; continue; }
  before=$(find . -type f -exec md5sum {} + 2>/dev/null | sort)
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
  if [ "$status" = 2 ] && [ "$(find . -type f -exec md5sum {} + 2>/dev/null | sort)" != "$before" ]; then
    problem+=" a refused run changed the files that were there;"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name ($options):$problem"
    sed 's/^/    stderr: /' "$work/err"
    failed=1
  else
    echo "ok   $name: $(cat "$work/err")"
  fi
done
exit $failed
