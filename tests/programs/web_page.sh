#!/usr/bin/env bash
# The show's web page in headless Chromium (web_page.py): built first by tools/web/build.sh
# into BUILD-web (a no-op when it is up to date). Missing tools fail the test, they do not
# skip it: the page is part of what the project delivers.
# Usage: web_page.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: web_page.sh BUILD_DIR}" && pwd) || exit 1
src=$(cd "$(dirname "$0")/../.." && pwd)
web=$build-web
for tool in emcc /usr/bin/chromium /usr/bin/chromedriver; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null || { echo "FAIL: Debian's python3-selenium is missing"; exit 1; }
"$src/tools/web/build.sh" "$web" "$build" >"$build/web_build.log" 2>&1 || {
  tail -30 "$build/web_build.log"; echo "FAIL: the web page did not build"; exit 1; }
exec /usr/bin/python3 "$src/tests/programs/web_page.py" "$web/page" "$build/humppa-run" "$build/data" \
  "$src/tests/programs/golden/show_frames.txt"
