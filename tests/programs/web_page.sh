#!/usr/bin/env bash
# The show's web page in headless Chromium (web_page.py), in cases that each run alone. The page
# is built by tools/web/build.sh into BUILD-web (a no-op when it is up to date) and the runner's
# trace kept in BUILD, once for every case: by --prepare (CTest's web_page.prepare, which every
# web_page.CASE needs) or by a run of every case. Missing tools fail the test, they do not
# skip it: the page is part of what the project delivers.
# Usage: web_page.sh BUILD_DIR            builds, then runs every case in turn
#        web_page.sh BUILD_DIR --prepare  builds and keeps the runner's trace
#        web_page.sh BUILD_DIR CASE       the case alone, on the page built
#        web_page.sh --list               the cases' names, one a line (CTest runs each)
set -u
[ "${1:-}" = --list ] && exec /usr/bin/python3 "$(dirname "$0")/web_page.py" --list
build=$(cd "${1:?usage: web_page.sh BUILD_DIR [--prepare | CASE]}" && pwd) || exit 1
src=$(cd "$(dirname "$0")/../.." && pwd)
web=$build-web
for tool in emcc /usr/bin/chromium /usr/bin/chromedriver; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null || { echo "FAIL: Debian's python3-selenium is missing"; exit 1; }
page=(/usr/bin/python3 "$src/tests/programs/web_page.py" "$web/page" "$build/humppa-run" "$build/data"
  "$src/tests/programs/golden/show_frames.txt" "$build/web_page-runner-trace.txt")
if [ $# -lt 2 ] || [ "$2" = --prepare ]; then
  "$src/tools/web/build.sh" "$web" "$build" >"$build/web_build.log" 2>&1 || {
    tail -30 "$build/web_build.log"; echo "FAIL: the web page did not build"; exit 1; }
  "${page[@]}" --prepare || { echo "FAIL: the runner's trace was not kept"; exit 1; }
  [ $# -lt 2 ] || exit 0
elif [ ! -f "$web/page/index.html" ]; then
  echo "FAIL: no page in $web/page (web_page.sh BUILD_DIR --prepare builds it)"
  exit 1
fi
exec "${page[@]}" "${@:2}"
