#!/bin/bash
# The API reference builds from the installed headers' comments with no warning of Doxygen
# (the docs target fails on the first): an undocumented name or a broken comment fails here.
# Usage: docs.sh BUILD_DIR
set -u
build=${1:?usage: docs.sh BUILD_DIR}
if ! command -v doxygen >/dev/null; then
  echo "SKIP doxygen is not installed"
  exit 77
fi
if ! cmake --build "$build" --target docs >"$build/docs.log" 2>&1; then
  echo "FAIL the docs target:"
  cat "$build/docs/warnings.log" 2>/dev/null || tail -5 "$build/docs.log"
  exit 1
fi
for page in index.html classObject.html classBitmap.html engine3d_8h.html raster_8h.html; do
  [ -s "$build/docs/html/$page" ] || { echo "FAIL the reference has no $page"; exit 1; }
done
[ ! -s "$build/docs/warnings.log" ] || { echo "FAIL warnings:"; cat "$build/docs/warnings.log"; exit 1; }
echo "docs: the API reference in $build/docs/html, no warnings"
