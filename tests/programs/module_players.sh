#!/usr/bin/env bash
# humppa.xm through three independent players (libxmp, libopenmpt, MikMod): it loads and plays
# in each, libxmp and libopenmpt agree on its length, it never falls silent for a second before
# the show's end, and libxmp's render sits at the loudness the show wants, clear of clipping.
# Usage: module_players.sh BUILD_DIR   (exit 77: no player installed; renders kept in BUILD_DIR/module_check)
set -u
build=${1:?usage: module_players.sh BUILD_DIR}
module=$build/data/humppa.xm
show_end=104.625   # 2511 rows of 1/24 s
limit=110          # seconds rendered at most

[ -f "$module" ] || { echo "no module at $module"; exit 1; }
have() { command -v "$1" >/dev/null 2>&1; }
if ! have xmp && ! have openmpt123 && ! have mikmod; then echo "no module player installed"; exit 77; fi

# The renders stay in the build folder for listening, with a spectrogram of libxmp's one.
work=$build/module_check
rm -rf "$work" && mkdir -p "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

size=$(stat -c %s "$module")
echo "size: $size bytes"
[ "$size" -le 1500000 ] || fail "module is $size bytes, more than 1.5 MB"

# Seconds of audio in a 44.1 kHz 16-bit stereo WAV, or 0 when there is none.
seconds() {
  [ -s "$1" ] || { echo 0; return; }
  if have soxi; then soxi -D "$1" 2>/dev/null || echo 0
  else echo "$(( ($(stat -c %s "$1") - 44) / 176400 ))"; fi
}

declare -A length
if have xmp; then
  xmp -q --norc -t "$limit" -o "$work/xmp.wav" "$module" >"$work/xmp.log" 2>&1
  length[xmp]=$(seconds "$work/xmp.wav")
fi
if have openmpt123; then
  openmpt123 --batch -q --no-float --samplerate 44100 --end-time "$limit" -o "$work/openmpt.wav" "$module" \
    >"$work/openmpt.log" 2>&1 || fail "openmpt123 refused the module: $(tail -n 3 "$work/openmpt.log")"
  length[openmpt]=$(seconds "$work/openmpt.wav")
fi
if have mikmod; then
  timeout 300 mikmod -q -norc -p 0 -d "wav,file=$work/mikmod.wav" -f 44100 -o 16s "$module" \
    >"$work/mikmod.log" 2>&1 </dev/null
  length[mikmod]=$(seconds "$work/mikmod.wav")
fi
for p in "${!length[@]}"; do
  echo "$p render: ${length[$p]} s"
  awk -v s="${length[$p]}" -v e="$show_end" 'BEGIN { exit !(s >= e) }' \
    || fail "$p played ${length[$p]} s, less than the show's $show_end s (did it load?)"
done
if [ -n "${length[xmp]:-}" ] && [ -n "${length[openmpt]:-}" ]; then
  awk -v a="${length[xmp]}" -v b="${length[openmpt]}" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 0.01 * a) }' \
    || fail "libxmp (${length[xmp]} s) and openmpt123 (${length[openmpt]} s) differ by more than 1%"
fi

if have xmp && have ffmpeg && [ -s "$work/xmp.wav" ]; then
  ffmpeg -hide_banner -nostats -i "$work/xmp.wav" -af silencedetect=noise=-50dB:d=1 -f null - 2>"$work/silence.log"
  while read -r start; do
    awk -v s="$start" -v e="$show_end" 'BEGIN { exit !(s < e) }' && fail "silent for over a second from $start s"
  done < <(grep -o 'silence_start: [0-9.]*' "$work/silence.log" | awk '{print $2}')

  ffmpeg -hide_banner -nostats -i "$work/xmp.wav" -af ebur128=peak=true+sample -f null - 2>"$work/loud.log"
  summary=$(sed -n '/Summary:/,$p' "$work/loud.log")
  integrated=$(echo "$summary" | awk '/^ *I:/ {print $2}')
  true_peak=$(echo "$summary" | awk '/True peak:/ {t = 1} t && /^ *Peak:/ {print $2; exit}')
  sample_peak=$(echo "$summary" | awk '/Sample peak:/ {s = 1} s && /^ *Peak:/ {print $2; exit}')
  echo "loudness: $integrated LUFS integrated, true peak $true_peak dBTP, sample peak $sample_peak dBFS"
  awk -v i="$integrated" 'BEGIN { exit !(i >= -18 && i <= -14) }' || fail "loudness $integrated LUFS, not -16 within 2 LU"
  awk -v p="$true_peak" 'BEGIN { exit !(p <= -1) }' || fail "true peak $true_peak dBTP above -1"
  # A mix that clips is clamped at full scale: its sample peak reaches 0 dBFS.
  awk -v p="$sample_peak" 'BEGIN { exit !(p < -0.1) }' || fail "sample peak $sample_peak dBFS: clipped"
fi

if have sox && [ -s "$work/xmp.wav" ]; then
  sox "$work/xmp.wav" -n spectrogram -x 2000 -y 513 -z 90 -t "humppa.xm (libxmp)" -o "$work/xmp-spectrogram.png" \
    && echo "renders and spectrogram in $work"
fi
[ "$failed" -eq 0 ] && echo "all player checks passed"
exit "$failed"
