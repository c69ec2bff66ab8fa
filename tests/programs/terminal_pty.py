"""The terminal backend in a pseudo-terminal, on the virtual machine's clock: what it draws is
read back by a terminal emulator (pyte) and compared, cell by cell, with the headless
runner's picture of the same tick; the terminal must be given back after every way out."""
import atexit
import os
import pty
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time
import fcntl
import math

import pyte

sys.dont_write_bytecode = True  # the shared module leaves no compiled copy in the source tree
from runner_pictures import RunnerPictures, frame_pixel

BUILD = os.path.abspath(sys.argv[1])
HUMPPA = os.path.join(BUILD, "humppa")
RUNNER = os.path.join(BUILD, "humppa-run")
DATA = os.path.join(BUILD, "data")
LEAVE = b"\x1b[?1049l"
# The runner's pictures go to a folder of this build, removed at the end.
SCRATCH = tempfile.mkdtemp(prefix="terminal_pty-", dir=BUILD)
atexit.register(shutil.rmtree, SCRATCH, True)
reference_png = RunnerPictures(RUNNER, DATA, SCRATCH).reference_png
failures = []


def fail(case, message):
    failures.append("%s: %s" % (case, message))
    print("FAIL %s: %s" % (case, message))


class Show:
    """humppa --terminal on a pty of the given size, standard error on a pipe of its own."""

    def __init__(self, cols, rows, test, colourterm="truecolor", emulate=True, args=("--terminal",), display=None):
        env = dict(os.environ, HUMPPA_TERMINAL_VIRTUAL=test)
        if display is not None:
            for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
                env.pop(name, None)
            if display:
                env["DISPLAY"] = display
        env.pop("COLORTERM", None)
        if colourterm:
            env["COLORTERM"] = colourterm
        err_r, err_w = os.pipe()
        # Python's own Ctrl-C handler must not take a SIGINT meant for the program: the child
        # starts with the default one (a signal caught by Python's handler in the child before
        # it could be reset would be lost in the exec).
        handler = signal.signal(signal.SIGINT, signal.SIG_DFL)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.dup2(err_w, 2)
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            os.chdir(DATA)
            os.execve(HUMPPA, [HUMPPA] + list(args), env)
        signal.signal(signal.SIGINT, handler)
        os.close(err_w)
        self.err_fd = err_r
        self.err = b""
        self.out = bytearray()  # the last megabyte written
        self.written = 0
        self.emulate = emulate
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.status = None

    def _take(self, timeout):
        fds = [f for f in (self.fd, self.err_fd) if f is not None]
        if not fds:
            return False
        ready, _, _ = select.select(fds, [], [], timeout)
        for f in ready:
            try:
                data = os.read(f, 1 << 16)
            except OSError:
                data = b""
            if f == self.fd:
                if not data:
                    self.fd = None
                self.written += len(data)
                self.out += data
                del self.out[:-(1 << 20)]
                if self.emulate:
                    self.stream.feed(data)
            else:
                if not data:
                    self.err_fd = None
                self.err += data
        return bool(ready)

    def wait_for(self, text, timeout=60):
        """Reads until standard error says `text`; the picture written before it is all in."""
        while text.encode() not in self.err:
            if not self._take(timeout):
                raise RuntimeError("no %r on standard error; it said %r" % (text, self.err.decode()))
        while self.fd is not None and self._take(0.05):
            pass

    def send(self, data):
        os.write(self.fd, data)

    def resize(self, cols, rows):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.screen.resize(rows, cols)

    def modes(self):
        return termios.tcgetattr(self.fd)

    def finish(self, timeout=60):
        master = self.fd
        while self.fd is not None or self.err_fd is not None:
            if not self._take(timeout):
                break
        _, status = os.waitpid(self.pid, 0)
        self.status = os.waitstatus_to_exitcode(status)
        modes = termios.tcgetattr(master) if master is not None else None
        return modes


def rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) for i in (0, 2, 4))


def graphics_box(cols, rows):
    h = min(rows, 3 * cols // 8)
    w = min(cols, round(8 * h / 3))
    return (cols - w) // 2, (rows - h) // 2, w, h


CUBE = [0, 95, 135, 175, 215, 255]
PALETTE = [(CUBE[i // 36], CUBE[i // 6 % 6], CUBE[i % 6]) for i in range(216)] + [(8 + 10 * i,) * 3 for i in range(24)]


def oklch(colour):
    """OKLab lightness, chroma and hue of an sRGB colour."""
    lin = [c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in colour]
    lms = [sum(k * v for k, v in zip(row, lin)) ** (1 / 3) for row in (
        (0.4122214708, 0.5363325363, 0.0514459929),
        (0.2119034982, 0.6806995451, 0.1073969566),
        (0.0883024619, 0.2817188376, 0.6299787005))]
    light, a, b = (sum(k * v for k, v in zip(row, lms)) for row in (
        (0.2104542553, 0.7936177850, -0.0040720468),
        (1.9779984951, -2.4285922050, 0.4505937099),
        (0.0259040371, 0.7827717662, -0.8086757660)))
    return light, math.hypot(a, b), math.atan2(b, a)


PALETTE_LCH = [oklch(p) for p in PALETTE]


def perceived(p, q):
    """The difference the terminal backend minimises: OKLab's, a turn of hue counted twice."""
    arc = 2 * math.sqrt(p[1] * q[1]) * math.sin((p[2] - q[2]) / 2)
    return (p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 + 4 * arc * arc


def nearest_of_palette(colour, cache={}):
    if colour not in cache:
        want = oklch(colour)
        least = min(perceived(want, p) for p in PALETTE_LCH)
        cache[colour] = [c for c, p in zip(PALETTE, PALETTE_LCH) if perceived(want, p) <= least + 1e-9]
    return cache[colour]


def check_graphics(case, show, png, cols, rows, palette, skip_last=False):
    """Every cell of the box shows its two frame pixels: an upper half block the upper in the
    foreground, a lower half block the lower, a blank both in the background, a full block
    both in the foreground. Outside the box: the terminal's own colours. With skip_last, the
    last row (the player's progress line) is not looked at."""
    bx, by, bw, bh = graphics_box(cols, rows)
    bad = 0
    for y in range(rows - 1 if skip_last else rows):
        for x in range(cols):
            cell = show.screen.buffer[y][x]
            if not (bx <= x < bx + bw and by <= y < by + bh):
                if cell.data != " " or cell.bg != "default":
                    fail(case, "cell %d,%d outside the picture shows %r on %s" % (x, y, cell.data, cell.bg))
                    return
                continue
            sx = (2 * (x - bx) + 1) * 320 // (2 * bw)
            up = frame_pixel(png, sx, (4 * (y - by) + 1) * 200 // (4 * bh))
            low = frame_pixel(png, sx, (4 * (y - by) + 3) * 200 // (4 * bh))
            if cell.data == " ":
                shown = (rgb(cell.bg), rgb(cell.bg))
            elif cell.data == "\u2580":
                shown = (rgb(cell.fg), rgb(cell.bg))
            elif cell.data == "\u2584":
                shown = (rgb(cell.bg), rgb(cell.fg))
            elif cell.data == "\u2588":
                shown = (rgb(cell.fg), rgb(cell.fg))
            else:
                fail(case, "cell %d,%d holds %r" % (x, y, cell.data))
                return
            for want, got in zip((up, low), shown):
                if palette:
                    ok = got in nearest_of_palette(want)
                else:
                    ok = got == want
                if not ok:
                    bad += 1
                    if bad <= 3:
                        fail(case, "cell %d,%d shows %s for the pixel %s" % (x, y, got, want))
    if bad == 0:
        print("ok %s: %dx%d cells match the frame" % (case, bw, bh))


def check_text(case, show, png, cols, rows, text_rows):
    """The text screen as characters: the tunnel's shades, in colours of their cell."""
    w = min(80, cols)
    h = min(text_rows, rows, max(25, round(3 * w / 8)))
    bx, by = (cols - w) // 2, (rows - h) // 2
    cell_h = 400 // text_rows
    for y in range(h):
        for x in range(w):
            cell = show.screen.buffer[by + y][bx + x]
            col = (2 * x + 1) * 80 // (2 * w)
            row = (2 * y + 1) * text_rows // (2 * h)
            region = {png.getpixel((8 * col + i, (cell_h * row + j) * 480 // 400))
                      for i in range(8) for j in range(cell_h)}
            if cell.data not in " \u2591\u2592\u2593\u2588":
                fail(case, "cell %d,%d holds %r" % (x, y, cell.data))
                return
            if rgb(cell.bg) not in region and cell.data != "\u2588":
                fail(case, "cell %d,%d background %s not in its cell's colours %s" % (x, y, cell.bg, region))
                return
            if cell.data != " " and rgb(cell.fg) not in region:
                fail(case, "cell %d,%d foreground %s not in its cell's colours %s" % (x, y, cell.fg, region))
                return
    print("ok %s: %dx%d text cells" % (case, w, h))


def progress_line(show):
    return show.screen.display[show.screen.lines - 1]


def check_controls(before):
    """Pause, seeks by time and by scene on the virtual clock and a step: each picture is the
    one an unbroken run shows during the tick it says, with the progress line in the last row
    while paused; played on, the line goes and the show goes on to its next hold. (Paused at
    tick T, the show has drawn T's frame: the runner's picture of tick T + 1, which it takes as
    that tick arrives.)"""
    case = "controls"
    show = Show(100, 30, "hold=300,hold=330")
    show.wait_for("held at tick 300")
    steps = [
        (b"\x10", "paused at tick 300", 300, "0:12 / 1:44  Journey"),
        (b"\x1b[1;5C", "resumed at tick 420", 420, "0:17 / 1:44  Journey"),
        (b"\x0e", "resumed at tick 421", 421, "0:17 / 1:44  Journey"),
        (b"\x02", "resumed at tick 301", 301, "0:12 / 1:44  Journey"),
        (b"\x04", "resumed at tick 541", 541, "0:22 / 1:44  Gestures"),
        (b"\x15", "resumed at tick 291", 291, "0:12 / 1:44  Journey"),
    ]
    for keys, said, tick, words in steps:
        show.send(keys)
        show.wait_for(said)
        line = progress_line(show)
        if words not in line or "||" not in line:
            fail(case, "after %r the last row says %r, not %r" % (keys, line, words))
        check_graphics("%s %s" % (case, said), show, reference_png(tick + 1), 100, 30, palette=False, skip_last=True)
    show.send(b"\x10")
    show.wait_for("playing at tick 291")
    show.wait_for("held at tick 330")
    check_graphics("%s played on" % case, show, reference_png(330), 100, 30, palette=False)
    show.send(b"\x1b")
    check_given_back(case, show, show.finish(), before, 0)


def check_start_paused(before):
    """--start and --paused: the show starts at the moment asked for (in any of its forms),
    paused there with the progress line, the picture an unbroken run's; played on, it goes on
    from there."""
    case = "start paused"
    for moment in ("300", "12.5s", "0:12.5"):
        show = Show(100, 30, "hold=330", args=["--terminal", "--start", moment, "--paused"])
        show.wait_for("resumed at tick 300")
        line = progress_line(show)
        if "0:12 / 1:44  Journey" not in line or "||" not in line:
            fail(case, "--start %s: the last row says %r" % (moment, line))
        check_graphics("%s at %s" % (case, moment), show, reference_png(301), 100, 30, palette=False, skip_last=True)
        show.send(b"\x10")
        show.wait_for("playing at tick 300")
        show.wait_for("held at tick 330")
        check_graphics("%s played on from %s" % (case, moment), show, reference_png(330), 100, 30, palette=False)
        show.send(b"\x1b")
        check_given_back("%s %s" % (case, moment), show, show.finish(), before, 0)
    # --paused alone: paused at the very start, played on from there.
    show = Show(100, 30, "hold=20", args=["--terminal", "--paused"])
    show.wait_for("resumed at tick 0")
    line = progress_line(show)
    if "0:00 / 1:44  Tunnel" not in line or "||" not in line:
        fail(case, "--paused: the last row says %r" % line)
    show.send(b"\x10")
    show.wait_for("playing at tick 0")
    show.wait_for("held at tick 20")
    check_text("%s played on from the start" % case, show, reference_png(20), 100, 30, 50)
    os.kill(show.pid, signal.SIGTERM)
    check_given_back("paused at the start", show, show.finish(), before, 143)
    # Playing from a moment, not paused: no progress line past the seek's.
    show = Show(100, 30, "hold=1100", args=["--terminal", "--start", "1061"])
    show.wait_for("held at tick 1100")
    check_graphics("start playing", show, reference_png(1100), 100, 30, palette=False)
    show.send(b"\x1b")
    check_given_back("start playing", show, show.finish(), before, 0)


def check_no_display(before, png300):
    """humppa with no display, in a terminal: says so in one line and plays there."""
    case = "no display"
    show = Show(100, 30, "hold=300", args=(), display="")
    show.wait_for("held at tick 300")
    said = show.err.decode().splitlines()
    if not said or not said[0].startswith("humppa: no display for the window") or "playing in this terminal" not in said[0]:
        fail(case, "it said %r" % show.err.decode())
    check_graphics(case, show, png300, 100, 30, palette=False)
    show.send(b"\x1b")
    check_given_back(case, show, show.finish(), before, 0)


def check_given_back(case, show, modes, before, status):
    if show.status != status:
        fail(case, "exit status %s, expected %s; it said %r" % (show.status, status, show.err.decode()))
    if modes != before:
        fail(case, "terminal modes not restored: %s, were %s" % (modes, before))
    if LEAVE not in show.out:
        fail(case, "the alternate screen was not left")
        return
    last = show.out.rindex(LEAVE)
    if show.out.find(b"\x1b[38;", last) >= 0 or show.out.find(b"\x1b[48;", last) >= 0:
        fail(case, "pictures drawn after the terminal was given back")
    if show.out.rfind(b"\x1b[?25h") < show.out.rfind(b"\x1b[?25l") or show.out.rfind(b"\x1b[0m") < last - 64:
        fail(case, "the cursor or the colours not given back")
    if not failures or not failures[-1].startswith(case):
        print("ok %s: status %s, terminal given back" % (case, status))


def reference_modes():
    master, slave = pty.openpty()
    modes = termios.tcgetattr(slave)
    os.close(master)
    os.close(slave)
    return modes


def main():
    png300 = reference_png(300)
    before = reference_modes()

    show = Show(100, 30, "hold=300,hold=301")
    show.wait_for("held at tick 300")
    check_graphics("truecolour", show, png300, 100, 30, palette=False)
    # A terminal that answers none of the start's questions (pyte answers nothing) gets half
    # blocks, and nothing of the questions stays on its screen.
    if "terminal: blocks" not in show.err.decode() or "terminal: pixels" in show.err.decode():
        fail("no answers", "not half blocks: %r" % show.err.decode())
    else:
        print("ok no answers: half blocks")
    raw = show.modes()
    if raw[3] & (termios.ICANON | termios.ECHO | termios.ISIG):
        fail("raw", "the terminal is not in raw mode during the show")
    if not show.screen.cursor.hidden:
        fail("raw", "the cursor shows during the show")
    show.resize(64, 40)
    show.wait_for("drawn 64x40")
    check_graphics("resized", show, png300, 64, 40, palette=False)
    # Ctrl-Z gives the terminal back and takes it again when continued. (Under the test the
    # program leads its own session, where the kernel does not stop it: it goes on at once.)
    show.send(b"\x1a")
    show.wait_for("held at tick 301")
    stop = show.out.rfind(LEAVE)
    if stop < 0 or show.out.find(b"\x1b[?1049h", stop) < 0:
        fail("suspend", "Ctrl-Z did not give the terminal back and take it again")
    else:
        print("ok suspend: Ctrl-Z gives the terminal back and takes it again")
    show.send(b"\x1b")
    modes = show.finish()
    check_given_back("esc", show, modes, before, 0)
    tail = pyte.Screen(80, 24)
    pyte.ByteStream(tail).feed(bytes(show.out[show.out.rindex(LEAVE) + len(LEAVE):]))
    if "Coitus Interruptus..." not in "\n".join(tail.display):
        fail("esc", "the show's last words are not on the terminal afterwards")

    check_controls(before)
    check_start_paused(before)
    check_no_display(before, png300)

    show = Show(90, 28, "hold=300", colourterm=None)
    show.wait_for("held at tick 300")
    check_graphics("256colours", show, png300, 90, 28, palette=True)
    os.kill(show.pid, signal.SIGTERM)
    check_given_back("sigterm", show, show.finish(), before, 143)

    show = Show(100, 30, "hold=20")
    show.wait_for("held at tick 20")
    check_text("tunnel", show, reference_png(20), 100, 30, 50)
    os.kill(show.pid, signal.SIGSEGV)
    check_given_back("sigsegv", show, show.finish(), before, -signal.SIGSEGV)

    # The picture stands still after the last scene: nothing more to write, but all of it
    # again on Ctrl-L.
    show = Show(100, 30, "hold=2515,hold=2530,hold=2545", emulate=False)
    show.wait_for("held at tick 2515")
    written = show.written
    show.send(b"\x00")  # no key: time goes on
    show.wait_for("held at tick 2530")
    still = show.written - written
    written = show.written
    show.send(b"\x0c")
    show.wait_for("held at tick 2545")
    redraw = show.written - written
    os.kill(show.pid, signal.SIGTERM)
    show.finish()
    if still > 16 or redraw < 1000:
        fail("static", "a still picture took %d bytes, its redraw %d" % (still, redraw))
    else:
        print("ok static: a still picture takes %d bytes over 15 ticks, drawn again %d" % (still, redraw))

    # Ctrl-C (as a signal) and SIGTERM at any moment of the start, the loading included: the
    # program ends at once (before it takes the terminal, by the signal itself) and the
    # terminal is given back.
    moments = 0
    for delay in (0.002, 0.01, 0.03, 0.06, 0.1, 0.2):
        for sig, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            case = "signal %d after %g s" % (sig, delay)
            show = Show(100, 30, "", emulate=False)
            time.sleep(delay)
            os.kill(show.pid, sig)
            modes = show.finish(timeout=10)
            if show.status not in (status, -sig):
                fail(case, "status %s; it said %r" % (show.status, show.err.decode()))
            elif show.status == status:
                check_given_back(case, show, modes, before, status)
            elif modes != before:
                fail(case, "terminal modes changed: %s, were %s" % (modes, before))
            else:
                moments += 1
    print("ok signals at the start: %d of 12 before the terminal was taken, the others given back" % moments)

    # A terminal of any size: the picture uses what 320 x 200 pixels fill and says so, and the
    # memory stays that of a small terminal (it took 2.3 GB at 10000 x 10000).
    show = Show(65535, 65535, "hold=300", emulate=False)
    show.wait_for("held at tick 300")
    with open("/proc/%d/status" % show.pid) as status:
        peak = int(next(line for line in status if line.startswith("VmHWM")).split()[1])
    os.kill(show.pid, signal.SIGTERM)
    check_given_back("huge", show, show.finish(), before, 143)
    said = "the terminal has 65535 x 65535 characters; the picture uses 320 x 120 of them"
    if said not in show.err.decode():
        fail("huge", "it did not say %r: %r" % (said, show.err.decode()))
    elif peak > 200 * 1024:
        fail("huge", "%d kB resident at its peak" % peak)
    else:
        print("ok huge: 65535 x 65535 characters, %d kB at the peak" % peak)

    # A whole show, and the same with every cell of every picture written.
    sizes = {}
    for mode in ("", "full"):
        show = Show(100, 30, mode, emulate=False)
        check_given_back("end" + (" full" if mode else ""), show, show.finish(), before, 0)
        said = show.err.decode().split()
        sizes[mode] = int(said[said.index("bytes") - 1])
    print("ok sizes: changed cells %d bytes, full pictures %d bytes" % (sizes[""], sizes["full"]))
    if sizes[""] * 2 > sizes["full"]:
        fail("changed", "writing only changed cells saves too little: %d of %d bytes" % (sizes[""], sizes["full"]))

    if failures:
        print("%d failed" % len(failures))
        sys.exit(1)


main()
