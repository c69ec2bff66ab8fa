"""Draws what `humppa --terminal` shows at a tick as a PNG: the program runs on the virtual
machine's clock in a pseudo-terminal, Debian's pyte reads its output back into cells, and each
cell is painted as a terminal paints it (a half block's upper half in the foreground colour,
its lower half in the background; a blank in the background; a full block in the foreground).
For the README's pictures of the 24-bit and the 256-colour modes:

    /usr/bin/python3 tools/terminal_shot.py build 1400 docs/terminal-24bit.png
    /usr/bin/python3 tools/terminal_shot.py build 1400 docs/terminal-256.png --256

Only the picture scenes are painted (a text screen's characters come out as their cells'
background). Options: --size COLSxROWS (default 160x60), --cell WxH pixels (default 2x4: each
of the terminal's pixels as 2 x 2, the size of the README's gallery)."""
import argparse
import os
import pty
import select
import signal
import struct
import sys
import termios
import fcntl

import pyte
from PIL import Image


def run(build, tick, cols, rows, truecolour):
    """The screen of `humppa --terminal` held at `tick`, as pyte's cells."""
    humppa = os.path.join(os.path.abspath(build), "humppa")
    if not os.access(humppa, os.X_OK):
        sys.exit("terminal_shot: no program %s: build it first" % humppa)
    env = dict(os.environ, HUMPPA_TERMINAL_VIRTUAL="hold=%d" % tick)
    env.pop("COLORTERM", None)
    if truecolour:
        env["COLORTERM"] = "truecolor"
    err_r, err_w = os.pipe()
    pid, fd = pty.fork()
    if pid == 0:
        os.dup2(err_w, 2)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        os.chdir(os.path.join(os.path.abspath(build), "data"))
        os.execve(humppa, [humppa, "--terminal"], env)
    os.close(err_w)
    screen = pyte.Screen(cols, rows)
    stream = pyte.ByteStream(screen)
    said = b""
    held = ("held at tick %d" % tick).encode()
    open_fds = [fd, err_r]

    def take(timeout):
        """Reads what is there within `timeout`; False when nothing came or both ends closed."""
        nonlocal said
        ready, _, _ = select.select(open_fds, [], [], timeout) if open_fds else ([], [], [])
        for f in ready:
            try:
                data = os.read(f, 1 << 16)
            except OSError:
                data = b""
            if not data:
                open_fds.remove(f)
            elif f == fd:
                stream.feed(data)
            else:
                said += data
        return bool(ready) and bool(open_fds)

    while held not in said:
        if not take(60):
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
            sys.exit("terminal_shot: humppa never held at tick %d: %s" % (tick, said.decode(errors="replace")))
    while take(0.1):  # the picture written before the hold
        pass
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    return screen


def colour(name):
    return (0, 0, 0) if name == "default" or len(name) != 6 else tuple(int(name[i:i + 2], 16) for i in (0, 2, 4))


def paint(screen, cell_w, cell_h):
    picture = Image.new("RGB", (screen.columns * cell_w, screen.lines * cell_h))
    half = cell_h // 2
    for y in range(screen.lines):
        for x in range(screen.columns):
            cell = screen.buffer[y][x]
            fg, bg = colour(cell.fg), colour(cell.bg)
            upper, lower = {"\u2580": (fg, bg), "\u2584": (bg, fg), "\u2588": (fg, fg)}.get(cell.data, (bg, bg))
            picture.paste(upper, (x * cell_w, y * cell_h, (x + 1) * cell_w, y * cell_h + half))
            picture.paste(lower, (x * cell_w, y * cell_h + half, (x + 1) * cell_w, (y + 1) * cell_h))
    return picture


def main():
    parser = argparse.ArgumentParser(description="The terminal backend's picture at a tick, as a PNG.")
    parser.add_argument("build")
    parser.add_argument("tick", type=int)
    parser.add_argument("out")
    parser.add_argument("--256", dest="palette", action="store_true", help="the 256-colour palette instead of 24-bit")
    parser.add_argument("--size", default="160x60")
    parser.add_argument("--cell", default="2x4")
    args = parser.parse_args()
    try:
        cols, rows = (int(v) for v in args.size.split("x"))
        cell_w, cell_h = (int(v) for v in args.cell.split("x"))
    except ValueError:
        sys.exit("terminal_shot: --size and --cell take WxH, e.g. 160x60")
    if not (0 < cols <= 1000 and 0 < rows <= 1000 and 0 < cell_w <= 64 and 1 < cell_h <= 64):
        sys.exit("terminal_shot: a size out of range")
    paint(run(args.build, args.tick, cols, rows, not args.palette), cell_w, cell_h).save(args.out)


main()
