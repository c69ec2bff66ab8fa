#!/usr/bin/env bash
# The window program for real, in cases that each run alone: its options and errors, then each
# under an Xvfb of its own the tunnel, Ctrl-C, the screenshot keys, data found from an empty
# folder, the player's controls, the trace, standard output closed or blocked, and the X server
# going away.
# Usage: window_smoke.sh BUILD_DIR [CASE]   (no CASE: every case in turn)
#        window_smoke.sh --list             (the cases' names, one a line; CTest runs each)
# A case is a function case_NAME below; tests/CMakeLists.txt reads their names from here.
set -u
here=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
if [ "${1:-}" = --list ]; then
  sed -n 's/^case_\([a-z0-9_]*\)() {.*/\1/p' "$here"
  exit 0
fi
build=$(cd "${1:?usage: window_smoke.sh BUILD_DIR [CASE]}" && pwd) || exit 1

# ---- what every case has ----
work="" xvfb="" show=""
fail() {
  echo "FAIL: $*"
  for f in "$work"/err*.txt; do [ -s "$f" ] && { echo "--- $(basename "$f")"; head -n 20 "$f"; }; done
  exit 1
}
# A folder of the case's own, and the program in a folder of its own, as screenshots are
# written beside it; it is started from an empty folder and has to find the data by itself.
begin() {
  work=$(mktemp -d)
  trap 'exec 7>&- 2>/dev/null; [ -n "$show" ] && kill -9 $show 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  runner="$build/humppa-run"
  mkdir "$work/bin" "$work/empty"
  cp "$build/humppa" "$work/bin/humppa"
  humppa="$work/bin/humppa"
  cd "$work/empty" || exit 1
}
# An X server of the case's own (the case is skipped without the tools), and the dummy sound.
with_display() {
  for tool in Xvfb import convert identify compare xdotool xwininfo; do
    command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
  done
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
  export SDL_AUDIODRIVER=dummy
}

# start N [OPTION...]: the program in the background (`show`), its trace in traceN.txt, its
# output and errors in the case's folder (outN.txt, errN.txt).
start() {
  local n=$1
  shift
  "$humppa" "$@" --trace "trace$n.txt" >"$work/out$n.txt" 2>"$work/err$n.txt" &
  show=$!
}
# wait_for PATTERN FILE SECONDS: until a line of FILE matches.
wait_for() {
  for _ in $(seq $((${3} * 10))); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    kill -0 $show 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# ended TENTHS: until the program has ended (at most TENTHS tenths of a second); its status in
# `status`. False when it still runs.
ended() {
  for _ in $(seq "$1"); do kill -0 $show 2>/dev/null || break; sleep 0.1; done
  kill -0 $show 2>/dev/null && return 1
  wait $show
  status=$?
  show=""
}
# ends_with STATUS SIGNAL: sends the signal and waits (at most 5 s) for the status.
ends_with() {
  kill -"$2" $show
  ended 50 || fail "SIG$2 did not end the program"
  [ "$status" -eq "$1" ] || fail "status $status after SIG$2, expected $1"
}
# The show's SDL window, found by its class (humppa).
window_id() { xdotool search --classname '^humppa$' | head -n1; }
press() {
  local window
  window=$(window_id)
  [ -n "$window" ] || fail "no window to press $1 in"
  xdotool windowfocus --sync "$window" key "$1"
}

# closed_by_a_key WHAT: a space closes the held screen WHAT; the program's status in `status`,
# true when it is 0.
closed_by_a_key() {
  press space
  ended 30 || fail "a key did not close $1"
  [ "$status" -eq 0 ]
}
# window_has COLOUR TRIES [CROP]: until the window's picture (its part CROP, WxH+X+Y) holds the
# colour, a try every tenth of a second.
window_has() {
  for _ in $(seq "$2"); do
    # shellcheck disable=SC2086
    import -window "$(window_id)" "$work/window.png" 2>/dev/null &&
      convert "$work/window.png" ${3:+-crop $3 +repage} -format %c histogram:info:- 2>/dev/null | grep -qi "$1" && return 0
    sleep 0.1
  done
  return 1
}

# window_shows REFERENCE: until the window's picture, less the bar's strip at its foot, is the
# reference picture (at most 5 s).
window_shows() {
  convert "$1" -crop 640x460+0+0 +repage "$work/want.png"
  local id
  for _ in $(seq 50); do
    # No window (it closed): import would wait for a click on one.
    id=$(window_id)
    [ -n "$id" ] || return 1
    import -window "$id" "$work/got-full.png" 2>/dev/null &&
      convert "$work/got-full.png" -crop 640x460+0+0 +repage "$work/got.png" &&
      [ "$(compare -metric AE "$work/got.png" "$work/want.png" null: 2>&1)" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# ---- options, with no display needed ----
case_help() {
  "$humppa" --help >"$work/help.txt" 2>"$work/err-help.txt" || fail "--help ended with $?"
  for option in --data --fullscreen --trace --reel --terminal --start --paused --help --version; do
    grep -q -- "^  $option\b" "$work/help.txt" || fail "--help does not list $option"
  done
  grep -q "F12" "$work/help.txt" || fail "--help does not name the screenshot key"
  for control in "Pause or Ctrl+P" "Ctrl+Left" "Ctrl+Right" "Ctrl+PageUp" "Ctrl+PageDown" "Ctrl+Home" "Ctrl+N"; do
    grep -q "^  $control" "$work/help.txt" || fail "--help does not list the control $control"
  done
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  "$humppa" --version >"$work/version.txt" || fail "--version ended with $?"
  grep -qx "humppa $version" "$work/version.txt" || fail "--version does not say humppa $version: $(cat "$work/version.txt")"
  grep -q "libxmp [0-9]" "$work/version.txt" && grep -q "SDL [0-9]" "$work/version.txt" ||
    fail "--version does not name the libraries: $(cat "$work/version.txt")"
  # The window's keys and the terminal's, each where they work: Ctrl-C quits the terminal, in
  # the window it is a key of the show's.
  sed -n '/^Keys in the window/,/^Keys in the terminal/p' "$work/help.txt" >"$work/help-window.txt"
  sed -n '/^Keys in the terminal/,$p' "$work/help.txt" >"$work/help-terminal.txt"
  [ -s "$work/help-window.txt" ] && [ -s "$work/help-terminal.txt" ] || fail "--help does not list the window's keys and the terminal's apart"
  grep -q "Ctrl-C" "$work/help-window.txt" && fail "--help lists Ctrl-C among the window's keys"
  for key in F12 F11 "close button" "Pause or Ctrl+P" "Ctrl+N or Ctrl+."; do
    grep -q "$key" "$work/help-window.txt" || fail "--help does not list $key among the window's keys"
  done
  for key in "Ctrl-C" "Ctrl-L" "Ctrl-Z" "Ctrl+P" "Ctrl+B" "Ctrl+N"; do
    grep -q "^  $key" "$work/help-terminal.txt" || fail "--help does not list $key among the terminal's keys"
  done
  grep -qE "F12|F11|Pause or|Ctrl\+\." "$work/help-terminal.txt" && fail "--help lists a window's key among the terminal's"
  echo "help: the options, the controls, the window's keys and the terminal's apart; version $version with its libraries"
}

case_bad_command_lines() {
  # An empty data folder, and one that lacks pictures: the "no data found" line before the show.
  mkdir "$work/emptydata" "$work/lacking"
  for file in "$build"/data/*; do ln -s "$file" "$work/lacking/"; done
  rm "$work/lacking/KONE.PCX"
  # A data folder with a FIFO for a picture: refused before the show, never waited on.
  mkdir "$work/fifodata"
  for file in "$build"/data/*; do ln -s "$file" "$work/fifodata/"; done
  rm "$work/fifodata/RIIHI.PCX" && mkfifo "$work/fifodata/RIIHI.PCX"

  # Bad command lines: one line on standard error and the status (any: non-zero), no window.
  # Standard input is not a terminal here, so --terminal is refused too.
  while read -r want args; do
    # shellcheck disable=SC2086
    DISPLAY= "$humppa" $args >"$work/out-bad.txt" 2>"$work/err-bad.txt"
    status=$?
    lines=$(wc -l <"$work/err-bad.txt")
    if [ "$want" = any ]; then [ $status -ne 0 ]; else [ $status -eq "$want" ]; fi ||
      fail "humppa $args: status $status, expected $want"
    [ "$lines" -eq 1 ] || fail "humppa $args: $lines lines on standard error, expected one"
  done <<EOF
2 --bogus
2 --data
2 --fullscreen=yes
2 stray
2 --terminal --trace $work/trace.txt
2 --terminal
2 --data $work/nothing
2 --data $work/fifodata
2 --start soon
2 --start 62.5
2 --start 1:75
2 --start 3:00
2 --reel --start 1200
2 --data $work/emptydata
2 --reel --data $work/emptydata
2 --data $work/lacking
2 --start 1:45
EOF
  for data in emptydata lacking; do
    DISPLAY= "$humppa" --data "$work/$data" >/dev/null 2>"$work/err-bad.txt"
    grep -q "^humppa: no data found (humppa.xm and the pictures) in the data folder $work/$data: " "$work/err-bad.txt" ||
      fail "--data $data did not say no data found: $(cat "$work/err-bad.txt")"
  done
  echo "bad command lines: one line each and status 2; an empty or lacking data folder says no data found"
}

case_no_display() {
  # No display and no terminal: said in one line, status 2, before any window (SDL would open
  # one nobody sees and the show would wait for its end keys for ever).
  for args in "" "--reel" "--start 10s --paused"; do
    # shellcheck disable=SC2086
    DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= "$humppa" $args </dev/null >"$work/out-bad.txt" 2>"$work/err-bad.txt"
    status=$?
    [ $status -eq 2 ] || fail "humppa $args with no display: status $status, expected 2"
    [ "$(wc -l <"$work/err-bad.txt")" -eq 1 ] && grep -q "^humppa: no display for the window .* and no terminal to play in" \
      "$work/err-bad.txt" || fail "humppa $args with no display said: $(cat "$work/err-bad.txt")"
  done
  echo "no display: one line and status 2"
}

case_window_cannot_open() {
  # A window that cannot open: the trace this run made is not left behind, empty.
  SDL_VIDEODRIVER=nosuchdriver "$humppa" --trace "$work/notrace.txt" >/dev/null 2>"$work/err-nowindow.txt" &&
    fail "a window that cannot open ended with status 0"
  [ -e "$work/notrace.txt" ] && fail "a program that opened no window left its trace file"
  echo "a window that cannot open: a failure status, no trace file left"
}

# ---- under Xvfb ----
case_trace_in_no_folder() {
  with_display
  # A trace in no folder: one line and a failure status, no window left.
  "$humppa" --trace "$work/nothing/trace.txt" >/dev/null 2>"$work/err-bad.txt" && fail "a trace in no folder ended with status 0"
  [ "$(wc -l <"$work/err-bad.txt")" -eq 1 ] || fail "a trace in no folder: not one line on standard error"
  echo "a trace in no folder: one line and a failure status"
}

case_tunnel_ctrl_c() {
  with_display
  # The tunnel on the screen, and Ctrl-C.
  "$humppa" >"$work/out1.txt" 2>"$work/err1.txt" &
  show=$!
  seen=""
  for _ in $(seq 40); do
    sleep 0.2
    import -window root "$work/shot.png" 2>/dev/null || continue
    colours=$(convert "$work/shot.png" -format %c histogram:info:- 2>/dev/null)
    # The tunnel's shades: blue (attribute 01h) and cyan on blue (13h).
    if grep -qi '#0000AA' <<<"$colours" && grep -qi '#00AAAA' <<<"$colours"; then seen=yes; break; fi
  done
  [ -n "$seen" ] || fail "no tunnel on the screen"
  ends_with 130 INT
  echo "the tunnel on the screen; Ctrl-C ends with 130"
}

case_screenshots_and_esc() {
  with_display
  # The first picture scene: the data was found. F12 and Ctrl+F5 take screenshots and the scene
  # goes on to its end; Esc in the next scene ends the show with its message and status 0.
  start 2
  wait_for "^scene AlkuKuvat" trace2.txt 20 || fail "the first picture scene did not start"
  press F12
  press ctrl+F5
  wait_for "^end AlkuKuvat" trace2.txt 30 || fail "the first picture scene did not end"
  for n in 0001 0002; do
    shot="$work/bin/humppa-$n.png"
    [ "$(identify -format %wx%h "$shot" 2>/dev/null)" = 320x200 ] || fail "no 320x200 screenshot $shot"
    grep -q "$shot" "$work/err2.txt" || fail "standard error does not say where $shot went"
    colours=$(convert "$shot" -format %k info:)
    [ "$colours" -gt 16 ] || fail "$shot has $colours colours: not a picture scene"
  done
  grep -q "^key" trace2.txt && fail "a screenshot key reached the show: $(grep '^key' trace2.txt)"
  read -r _ _ drawn skipped _ < <(grep "^end AlkuKuvat" trace2.txt)
  [ $((drawn + skipped)) -eq 240 ] || fail "the scene ended after $drawn + $skipped frames, not 240"
  press Escape
  # The show's last screen stays in the window, its words on standard output already, until a key.
  wait_for "^exit 0" trace2.txt 10 || fail "Esc did not end the show"
  window_has '#AAAAAA' 20 || fail "the last screen is not held in the window"
  grep -q "Coitus Interruptus..." "$work/out2.txt" || fail "no message on standard output while the last screen is held"
  closed_by_a_key "the held last screen" || fail "Esc ended the show with $status"
  grep -q "Coitus Interruptus..." "$work/out2.txt" || fail "no message after Esc"
  [ "$(grep -c '^key' trace2.txt)" -eq 1 ] && grep -q "^key 011B" trace2.txt || fail "Esc is not the one key traced"
  [ "$(tail -n1 trace2.txt)" = "exit 0" ] || fail "the trace does not end with exit 0"
  grep -q "^present 200 [0-9A-F]\{8\} [0-9]" trace2.txt && grep -q "^wait [0-9]* [0-9]" trace2.txt ||
    fail "the trace lacks present or wait lines"
  echo "screenshots: F12 and Ctrl+F5 in the first scene, which played on to its end; Esc ended with 0, its screen held"
}

case_controls() {
  with_display
  # The player's controls. Paused, the picture stands (nothing presented) with the progress bar
  # over it, which a screenshot never shows; a seek and a step show the very frames of an
  # unbroken run (the runner's picture of the tick after, taken as that tick arrives: paused at
  # tick T the show has drawn T's frame), the bar's strip aside; full screen on and off gives the
  # same window back. No control reaches the show.
  start 7
  wait_for "^scene AlkuKuvat" trace7.txt 20 || fail "the first picture scene did not start"
  last_tick() { awk '/^present/ { t = $4 } END { print t }' trace7.txt; }
  press ctrl+p
  window_has '#E0A040' 50 || fail "no progress bar when paused"
  presents=$(grep -c "^present" trace7.txt)
  sleep 1
  [ "$(grep -c "^present" trace7.txt)" -eq "$presents" ] || fail "the show went on while paused"
  paused=$(last_tick)
  press ctrl+Right
  for _ in $(seq 100); do [ "$(grep -c "^present" trace7.txt)" -gt "$presents" ] && break; sleep 0.1; done
  # Five seconds on from the tick of the key: the last frame's, or the one after when the key
  # came as that tick arrived.
  seek=$(last_tick)
  [ "$((seek - paused))" -eq 120 ] || [ "$((seek - paused))" -eq 121 ] ||
    fail "Ctrl+Right paused at tick $paused went to tick $seek, not five seconds on"
  # (What the window shows before the seek may differ from the runner's picture: a loaded
  # machine skips frames, and a scene's picture after a skip is not always an unbroken run's.
  # A seek replays on the simulated clock and the paused show skips nothing.)
  "$runner" --data "$build/data" --png "$((seek + 1)):$work/ref-seek.png" --png "$((seek + 2)):$work/ref-step.png" \
    >/dev/null || fail "the runner failed"
  window_shows "$work/ref-seek.png" || fail "after a seek to tick $seek the window does not show its frame"
  press F12
  wait_for "humppa-0001.png" "$work/err7.txt" 5 || fail "no screenshot while paused"
  convert "$work/bin/humppa-0001.png" -format %c histogram:info:- | grep -qi '#E0A040\|#181818' &&
    fail "the progress bar went into the screenshot"
  press ctrl+n
  wait_for "^present 160 [0-9A-F]* $((seek + 1))\$" trace7.txt 10 || fail "Ctrl+N did not step a tick"
  window_shows "$work/ref-step.png" || fail "after a step to tick $((seek + 1)) the window does not show its frame"
  press F11
  sleep 0.5
  press F11
  window_shows "$work/ref-step.png" || fail "full screen on and off does not give the whole picture back"
  read -r width height < <(xwininfo -id "$(window_id)" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  [ "$width x $height" = "640 x 480" ] || fail "after full screen the window is $width x $height, not 640 x 480"
  press ctrl+p
  wait_for "^present 160 [0-9A-F]* $((seek + 10))\$" trace7.txt 10 || fail "Ctrl+P did not play on"
  grep -q "^key" trace7.txt && fail "a control reached the show: $(grep '^key' trace7.txt)"
  # Seeks to the start, playing and paused, again and again, then to the end: the window lives
  # on and shows the tunnel, then the end.
  lines=$(wc -l <trace7.txt)
  for _ in 1 2 3; do press ctrl+Home; sleep 0.2; done
  for _ in $(seq 50); do tail -n +"$((lines + 1))" trace7.txt | grep -q "^text [0-9A-F]* [0-9]\{1,2\}\$" && break; sleep 0.1; done
  tail -n +"$((lines + 1))" trace7.txt | grep -q "^text [0-9A-F]* [0-9]\{1,2\}\$" || fail "a seek to the start does not show the tunnel"
  press ctrl+p
  for _ in 1 2 3; do press ctrl+Home; sleep 0.2; done
  kill -0 $show 2>/dev/null || fail "the window died on a paused seek to the start"
  press ctrl+p
  for _ in $(seq 10); do press ctrl+Next; done
  for _ in $(seq 100); do grep -q "^present 200 [0-9A-F]* 25[0-9][0-9]\$" trace7.txt && break; sleep 0.1; done
  grep -q "^present 200 [0-9A-F]* 25[0-9][0-9]\$" trace7.txt || kill -0 $show 2>/dev/null || fail "the window died on a seek to the end"
  kill -0 $show 2>/dev/null || fail "the window died on a seek to the end"
  ends_with 143 TERM
  echo "controls: pause with its bar, a seek and a step on an unbroken run's frames, full screen twice, seeks to the start and the end"
}

case_start_paused() {
  with_display
  # --start and --paused: the window opens at the moment asked for, paused there with the bar
  # over an unbroken run's picture of that tick, having played nothing before it; Ctrl+P plays
  # on from there.
  "$runner" --data "$build/data" --png "301:$work/ref-start.png" >/dev/null || fail "the runner failed"
  start 8 --start 0:12.5 --paused
  window_shows "$work/ref-start.png" || fail "--start 0:12.5 --paused does not show tick 300's frame"
  window_has '#E0A040' 1 || fail "no progress bar when started paused"
  presents=$(grep -c "^present" trace8.txt)
  sleep 1
  [ "$(grep -c "^present" trace8.txt)" -eq "$presents" ] || fail "the show went on when started paused"
  press ctrl+p
  wait_for "^present 160 [0-9A-F]* 310\$" trace8.txt 10 || fail "Ctrl+P did not play on from --start"
  early=$(awk '$1 == "present" && $4 > 0 && $4 < 300' trace8.txt | head -n1)
  [ -z "$early" ] || fail "started at 0:12.5, the window showed tick ${early##* } first"
  ends_with 143 TERM
  echo "--start 0:12.5 --paused: tick 300's frame with the bar, nothing played before it; Ctrl+P played on"
}

case_normal_end() {
  with_display
  # The normal end, from near it: after the two keys the window holds the last picture shown
  # (the end credits, not the cleared text screen), with a line that says the show is over,
  # until a key.
  "$runner" --data "$build/data" --png "2540:$work/ref-end.png" >/dev/null || fail "the runner failed"
  start 9 --start 1:44
  wait_for "^end EndCredit" trace9.txt 20 || fail "the end credits did not end"
  press space
  press space
  wait_for "^exit 0" trace9.txt 10 || fail "two keys did not end the show"
  window_shows "$work/ref-end.png" || fail "the held end does not show the end credits' picture"
  window_has '#E8E8E8' 1 640x20+0+460 || fail "the held end has no line saying the show is over"
  closed_by_a_key "the held end" || fail "the normal end ended with $status"
  echo "the normal end: the end credits' picture held with its line until a key, status 0"
}

case_closed_stdout() {
  with_display
  # Standard output closed: the show plays into the picture scenes; SIGTERM ends it.
  "$humppa" --trace trace3.txt >&- 2>"$work/err3.txt" &
  show=$!
  wait_for "^scene AlkuKuvat" trace3.txt 20 || fail "with standard output closed the show did not reach its scenes"
  ends_with 143 TERM
  echo "standard output closed: the show reached its scenes; SIGTERM ended it with 143"
}

case_blocked_stdout() {
  with_display
  # Standard output a pipe nobody reads: the tunnel's echo alone is more than the pipe holds.
  mkfifo "$work/pipe"
  exec 7<>"$work/pipe"
  "$humppa" --trace trace4.txt >"$work/pipe" 2>"$work/err4.txt" &
  show=$!
  wait_for "^scene AlkuKuvat" trace4.txt 20 || fail "with a blocked standard output the show did not reach its scenes"
  ends_with 143 TERM
  exec 7>&-
  echo "standard output blocked: the show reached its scenes; SIGTERM ended it with 143"
}

case_unwritable_trace() {
  with_display
  # A trace that cannot be written: one line and a failure status.
  "$humppa" --trace /dev/full >"$work/out5.txt" 2>"$work/err5.txt" &
  show=$!
  ended 100 || fail "--trace /dev/full did not end the program"
  [ "$status" -ne 0 ] || fail "--trace /dev/full ended with status 0"
  [ "$(wc -l <"$work/err5.txt")" -eq 1 ] || fail "--trace /dev/full: not one line on standard error"
  echo "a trace that cannot be written: one line and status $status"
}

case_x_server_gone() {
  with_display
  # The X server going away ends the program, and its trace still ends with its status.
  start 6
  wait_for "^present" trace6.txt 20 || fail "the show did not start before the X server was to go"
  kill $xvfb
  wait $xvfb 2>/dev/null
  xvfb=""
  ended 50 || fail "the program outlived the X server"
  [ "$status" -ne 0 ] || fail "the X server gone, the program ended with status 0"
  [ "$(tail -n1 trace6.txt)" = "exit $status" ] || fail "the X server gone, the trace ends with '$(tail -n1 trace6.txt)', not 'exit $status'"
  echo "the X server gone: the program ended with $status, its trace ending so"
}

# ---- one case, or every case in turn, each in a process of its own ----
if [ $# -ge 2 ]; then
  declare -F "case_$2" >/dev/null || { echo "window_smoke.sh: no case $2 (--list names them)" >&2; exit 2; }
  begin
  "case_$2"
  exit 0
fi
failed=0 skipped=0
for name in $("$BASH" "$here" --list); do
  "$BASH" "$here" "$build" "$name"
  case $? in
    0) ;;
    77) skipped=1 ;;
    *) echo "FAIL: case $name"; failed=1 ;;
  esac
done
[ $failed = 0 ] || exit 1
[ $skipped = 0 ] || exit 77
