# Sourced by ./run and ./test: installs the Debian packages that are missing, then builds.
# Usage: install_packages PKG...; build_show

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo="sudo"
    elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then sudo="sudo"
    else
      echo "Please install the missing packages first:" >&2
      echo "  sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || { echo "apt-get could not install: ${missing[*]}" >&2; exit 1; }
}

# What building and playing the show needs (ccache makes rebuilds fast: see the README).
SHOW_PACKAGES=(build-essential cmake ccache pkg-config libsdl2-dev libxmp-dev libpng-dev
  libfreetype-dev libavformat-dev libavcodec-dev libavutil-dev console-data fonts-urw-base35 libgtest-dev libbenchmark-dev
  retroarch-dev zlib1g-dev libisal-dev)
# What the web page needs besides (./run --web): the compiler to WebAssembly (libxmp, zlib
# and libpng come from Debian's source packages, unpacked by dpkg-dev), Python's server and
# brotli, which compresses the published files once for every server.
WEB_PACKAGES=(emscripten dpkg-dev python3 brotli)
# What the test suite uses besides: independent PCX readers, three module players, the
# loudness meter, the window smoke test (its key presses and window sizes), the fuzzer's compiler and
# runtime, the web page in headless Chromium, and the terminal emulator that reads the
# terminal backend's pictures back, Doxygen for the library's API reference, RetroArch,
# which plays the core headless, and the two terminals that show the terminal backend's
# sixel and kitty pictures under Xvfb (kitty draws with OpenGL: Mesa's, and a font).
TEST_PACKAGES=(doxygen xvfb xauth x11-apps x11-utils xdotool imagemagick python3-pil netpbm openmpt123 mikmod xmp ffmpeg sox
  clang libclang-rt-14-dev "${WEB_PACKAGES[@]}" chromium chromium-driver python3-selenium
  python3-pyte retroarch dbus xterm kitty libgl1 libglx-mesa0 libgl1-mesa-dri fonts-dejavu-core)

# The web page into build-web/ (tools/web/build.sh): the first time it builds libxmp, zlib
# and libpng for WebAssembly, later only what changed.
build_web() {
  tools/web/build.sh build-web build
}

build_show() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
  cmake --build build -j "$jobs" || exit 1
}
