#!/bin/bash
# The example programs of examples/ run as a reader runs them, each case checked by the
# pixels of the pictures it writes (PNGs decoded by netpbm, PPMs as written), so that a
# change of the engine's drawing shows here as it shows in the reader's pictures.
# Usage: examples.sh BUILD_DIR
set -u -o pipefail
build=${1:?usage: examples.sh BUILD_DIR}
build=$(cd "$build" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the md5 of a picture's pixels.
pixels() {
  case $1 in
    *.png) pngtopnm "$1" | md5sum | cut -d' ' -f1 ;;
    *) md5sum <"$1" | cut -d' ' -f1 ;;
  esac
}

# name | program and arguments (OUT is the case's folder) | picture | md5 of its pixels
cases=(
  "lit cube, first frame|lit_cube OUT 32|cube-000.png|65d5cd6718c17d39d4c09907df9b470d"
  "lit cube, a frame turned|lit_cube OUT 32|cube-011.png|22dac1aed44eda6da18af919acb57447"
  "lit cube, last frame|lit_cube OUT 32|cube-031.png|ae54ed01dbd06d632a95f6156c46ecc0"
  "jointed arm in four styles|jointed_arm OUT/arm.ppm|arm.ppm|d2037b6c4ec018b7786c850f437c8fe4"
  "textured cube with a depth buffer|textured_depth OUT/tex.ppm|tex.ppm|63aae38eda8d9518396660953ab8ad6a"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name command picture want <<<"$entry"
  out=$work/case && rm -rf "$out" && mkdir -p "$out" || exit 1
  read -r program args <<<"${command//OUT/$out}"
  # shellcheck disable=SC2086  # the arguments are words
  if ! "$build/examples/$program" $args >"$work/log" 2>&1; then
    echo "FAIL $name: $program failed: $(head -3 "$work/log")"
    failed=$((failed + 1))
    continue
  fi
  got=$(pixels "$out/$picture")
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: $picture has pixels $got, expected $want"
    failed=$((failed + 1))
  fi
done
# A bad command line is one line on standard error and status 2.
for program in lit_cube jointed_arm textured_depth; do
  "$build/examples/$program" >/dev/null 2>"$work/err"
  status=$?
  if [ $status != 2 ] || [ "$(wc -l <"$work/err")" != 1 ]; then
    echo "FAIL $program without arguments: status $status, $(wc -l <"$work/err") lines"
    failed=$((failed + 1))
  fi
done
echo "examples: ${#cases[@]} cases, $failed failed"
[ $failed = 0 ]
