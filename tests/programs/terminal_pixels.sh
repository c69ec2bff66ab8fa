#!/usr/bin/env bash
# The terminal backend's sixel and kitty pictures in xterm and kitty under Xvfb, every pixel
# checked (see terminal_pixels.py).
set -u
for tool in Xvfb xterm kitty xdotool xwd xwdtopnm; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "python3-pil missing: skipped"; exit 77; }
exec /usr/bin/python3 "$(dirname "$0")/terminal_pixels.py" "$1"
