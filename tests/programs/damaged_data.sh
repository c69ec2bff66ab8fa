#!/bin/bash
# Every data file damaged five ways (missing, empty, cut at half, a header that lies about the
# size, random bytes of the same size; seeded, the same every time), each case a whole run of
# the headless runner in a folder of its own. Each must either play on (status 0, nothing on
# standard error; a module that cannot be played: the one line that says so), or, for a
# missing picture the run opens, be refused before the show with the "no data found" line
# naming it (status 2), or stop with the show's own message and status 1: the missing-file
# message, a size-check line naming the damaged file, or "Musti kusee!". A crash, a hang, a
# sanitizer report or any other end fails.
# The cases run in parallel.
# Usage: damaged_data.sh BUILD_DIR [RUNNER [OPTION]]   (RUNNER: default BUILD_DIR/humppa-run;
# OPTION, e.g. --reel, is passed to every run)
set -u
build=${1:?usage: damaged_data.sh BUILD_DIR [RUNNER]}
build=$(cd "$build" && pwd) || exit 1
runner=${2:-$build/humppa-run}
runner=$(cd "$(dirname "$runner")" && pwd)/$(basename "$runner")
option=${3:-}
data=$build/data
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
[ -x "$runner" ] || { echo "no runner at $runner" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One folder per case: links to the good files, the damaged one written anew.
python3 - "$data" "$work" <<'EOF' || exit 1
import os, random, struct, sys
data, work = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(data) if n.upper().endswith(".PCX") or n.endswith(".xm"))
if len(names) < 27:
    sys.exit(f"only {len(names)} data files in {data}")

def lying(name, body):
    b = bytearray(body)
    if name.endswith(".xm"):
        # The header size, at offset 60, far beyond the file.
        if len(b) >= 64:
            b[60:64] = struct.pack("<I", 0xFFFFFF00)
    elif len(b) >= 12:
        # Four times as wide and half as tall: more pixels than the data holds, fewer rows
        # than the show's cuts read.
        x0, y0, x1, y1 = struct.unpack("<4H", b[4:12])
        w, h = x1 - x0 + 1, y1 - y0 + 1
        b[8:12] = struct.pack("<2H", min(0xFFFF, x0 + 4 * w - 1), y0 + max(1, h // 2) - 1)
    return bytes(b)

damages = {
    "missing": None,
    "empty": lambda n, b: b"",
    "half": lambda n, b: b[: len(b) // 2],
    "lying": lying,
    "random": lambda n, b: random.Random(f"{n}:random").randbytes(len(b)),
}
with open(os.path.join(work, "cases"), "w") as cases:
    for name in names:
        body = open(os.path.join(data, name), "rb").read()
        for damage, make in damages.items():
            case = f"{name}.{damage}"
            folder = os.path.join(work, case)
            os.mkdir(folder)
            for other in names:
                if other != name:
                    os.symlink(os.path.join(data, other), os.path.join(folder, other))
            if make:
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(make(name, body))
            cases.write(case + "\n")
EOF

run_case() {  # CASE: runs it, writes CASE.result: "ok HOW" or "FAIL WHY"
  local case=$1 dir=$work/$1 name=${1%.*} status out
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    exec timeout 120 "$runner" --data . $option >"$dir/out" 2>"$dir/err")
  status=$?
  if grep -qE "Sanitizer|runtime error:" "$dir/err"; then
    out="FAIL sanitizer report: $(grep -m1 -E 'Sanitizer|runtime error:' "$dir/err")"
  elif [ $status = 124 ]; then
    out="FAIL no end within 120 s"
  elif [ $status = 0 ] && [ ! -s "$dir/err" ]; then
    out="ok played on"
  elif [ $status = 0 ] && [ "$(wc -l <"$dir/err")" = 1 ] && grep -qE "^the music $name cannot be loaded \(.+\): the show plays without it$" "$dir/err"; then
    out="ok played on without music: $(sed 's/.*(\(.*\)).*/\1/' "$dir/err")"
  elif [ "${case##*.}" = missing ] && [ $status = 2 ] && [ "$(wc -l <"$dir/err")" = 1 ] &&
    grep -qE "^humppa-run: no data found \(humppa.xm and the pictures\) in the data folder \.: it lacks $name; " "$dir/err"; then
    out="ok refused before the show"
  elif [ "${case##*.}" != missing ] && [ $status = 1 ] && [ ! -s "$dir/err" ] && grep -qF "Tiedostoa $name ei l" "$dir/out"; then
    out="ok missing-file message"
  elif [ $status = 1 ] && [ ! -s "$dir/err" ] && grep -qF "Musti kusee!" "$dir/out"; then
    out="ok Musti kusee!"
  elif [ $status = 1 ] && [ "$(wc -l <"$dir/err")" = 1 ] && grep -qE "^$name: the picture (is|has) " "$dir/err"; then
    out="ok size check"
  else
    out="FAIL status $status: $(head -c 300 "$dir/err" | tr '\n' ' ')"
  fi
  echo "$out" >"$work/$case.result"
}
export -f run_case
export work runner option
xargs -P "$(nproc 2>/dev/null || echo 4)" -I{} bash -c 'run_case {}' <"$work/cases"

failed=0
total=0
while read -r case; do
  total=$((total + 1))
  result=$(cat "$work/$case.result" 2>/dev/null || echo "FAIL not run")
  printf '%-24s %s\n' "$case" "$result"
  case $result in FAIL*) failed=$((failed + 1)) ;; esac
done <"$work/cases"
echo "$total cases: $((total - failed)) as they should be, $failed failed"
[ $failed = 0 ]
