#!/usr/bin/env bash
# The terminal backend in a pseudo-terminal, read back by Debian's pyte (see terminal_pty.py).
set -u
/usr/bin/python3 -c 'import pyte, PIL' 2>/dev/null || { echo "python3-pyte or python3-pil missing: skipped"; exit 77; }
exec /usr/bin/python3 "$(dirname "$0")/terminal_pty.py" "$1"
