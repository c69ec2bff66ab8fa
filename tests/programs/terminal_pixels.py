"""The terminal backend's pixels in real terminals: xterm (-ti vt340, sixel) and kitty
(kitty's graphics) under Xvfb. The show runs on the virtual machine's clock, held at a tick;
each terminal's window is captured (xwd) and the 320 x 200 picture must be found in it with
every pixel the runner's picture of that tick: kitty's the same 8-bit colours, xterm's the
colour xterm makes of the nearest percent. At scale 2 and 1, after a resize, at 1:1, after a
seek; and after Esc the picture is gone from the terminal.

With --shots DIR after the build folder, it saves instead the cow (tick 1400) at scale 1 as
each terminal shows it, cut from its window, as DIR/terminal-xterm.png and
DIR/terminal-kitty.png (the README's pictures)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.dont_write_bytecode = True  # the shared module leaves no compiled copy in the source tree
from runner_pictures import RunnerPictures

BUILD = os.path.abspath(sys.argv[1])
HUMPPA = os.path.join(BUILD, "humppa")
RUNNER = os.path.join(BUILD, "humppa-run")
DATA = os.path.join(BUILD, "data")
SCRATCH = tempfile.mkdtemp(prefix="terminal_pixels-", dir=BUILD)
frame_of = RunnerPictures(RUNNER, DATA, SCRATCH).frame_of
failures = []


def fail(case, message):
    failures.append("%s: %s" % (case, message))
    print("FAIL %s: %s" % (case, message))


def xterm_colour(component):
    """What xterm shows of a sixel colour: the nearest percent, then xterm's 16-bit X colour
    (percent * 65535 / 100, truncated) cut to 8 bits."""
    percent = (component * 100 + 127) // 255
    return (percent * 65535 // 100) >> 8


XTERM = [xterm_colour(c) for c in range(256)] * 3


def expected(frame, scale, height, sixel):
    """The picture at the terminal's scale: each column `scale` pixels, the 200 rows over
    `height` pixel rows by nearest neighbour."""
    out = Image.new("RGB", (320 * scale, height))
    for y in range(height):
        out.paste(frame.crop((0, y * 200 // height, 320, y * 200 // height + 1)).resize((320 * scale, 1), Image.NEAREST),
                  (0, y))
    return out.point(XTERM) if sixel else out


def find(capture, picture):
    """The fewest pixels of `picture` that differ from the capture at any place where one of
    its rows is found whole, and that place; (None, None) where no row is found."""
    cw, ch = capture.size
    w, h = picture.size
    cap, pic = capture.tobytes(), picture.tobytes()
    stride, row = cw * 3, w * 3
    places = set()
    for r in sorted({0, 1, h // 3, h // 3 + 1, h // 2, h - 1}):
        line = pic[r * row:(r + 1) * row]
        for y in range(ch):
            at = cap.find(line, y * stride, (y + 1) * stride)
            while at >= 0:
                if (at - y * stride) % 3 == 0 and y - r >= 0 and y - r + h <= ch:
                    places.add(((at - y * stride) // 3, y - r))
                at = cap.find(line, at + 1, (y + 1) * stride)
    best = (None, None)
    for x0, y0 in places:
        wrong = 0
        for y in range(h):
            a = pic[y * row:(y + 1) * row]
            b = cap[(y0 + y) * stride + x0 * 3:(y0 + y) * stride + x0 * 3 + row]
            if a != b:
                wrong += sum(1 for x in range(0, row, 3) if a[x:x + 3] != b[x:x + 3])
        if best[0] is None or wrong < best[0]:
            best = (wrong, (x0, y0))
    return best


class Terminal:
    """A terminal under the X server, running humppa --terminal on the virtual clock."""

    def __init__(self, name, display, test, cols, rows):
        self.name = name
        self.err = os.path.join(SCRATCH, name + ".err")
        open(self.err, "w").close()
        # The program starts once the terminal has settled: a terminal still starting up (kitty
        # on a loaded machine, rendering in software) may answer the questions of its start
        # after their short time-out, and the show would rightly take half blocks.
        shell = "sleep 1; cd '%s' && HUMPPA_TERMINAL_VIRTUAL=%s '%s' --terminal 2>>'%s'; echo \"status $?\" >>'%s'; sleep 600" % (
            DATA, test, HUMPPA, self.err, self.err)
        env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=SCRATCH, XDG_CACHE_HOME=SCRATCH, XDG_RUNTIME_DIR=SCRATCH)
        env.pop("COLORTERM", None)
        if name == "xterm":
            command = ["xterm", "-ti", "vt340", "-fn", "fixed", "-bg", "black", "-fg", "white", "-geometry",
                       "%dx%d+0+0" % (cols, rows), "-e", "sh", "-c", shell]
        else:
            command = ["kitty", "--config", "NONE", "-o", "initial_window_width=%dc" % cols, "-o",
                       "initial_window_height=%dc" % rows, "-o", "remember_window_size=no", "-o", "window_padding_width=0",
                       "sh", "-c", shell]
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.display = display
        self.env = env
        self.window = None
        self.cols, self.rows = cols, rows

    def said(self):
        with open(self.err) as f:
            return f.read()

    def wait_for(self, text, count=1, timeout=60):
        """Until standard error has said `text` `count` times."""
        deadline = time.time() + timeout
        while self.said().count(text) < count:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("%s: no %r on standard error; it said %r" % (self.name, text, self.said()))
            time.sleep(0.05)

    def layout(self):
        """The last layout the program said: protocol, scale, height, cell width and height."""
        found = re.findall(r"terminal: pixels (\w+) (?:(\d+)x|(1:1)) at (\d+),(\d+) of (\d+)x(\d+)|terminal: (blocks)",
                           self.said())
        if not found:
            raise RuntimeError("%s: no layout said: %r" % (self.name, self.said()))
        last = found[-1]
        if last[7]:
            return None
        scale = int(last[1]) if last[1] else 1
        return last[0], scale, 200 if last[2] else 240 * scale, int(last[5]), int(last[6])

    def xdo(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True).stdout

    def find_window(self):
        deadline = time.time() + 30
        while not self.window:
            ids = self.xdo("search", "--onlyvisible", "--pid", str(self.process.pid)).split()
            if not ids and self.name == "xterm":
                ids = self.xdo("search", "--onlyvisible", "--classname", "^xterm$").split()
            if ids:
                self.window = ids[-1]
            elif time.time() > deadline:
                raise RuntimeError("%s: no window" % self.name)
            else:
                time.sleep(0.1)
        geometry = self.xdo("getwindowgeometry", self.window)
        w, h = (int(v) for v in re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        return w, h

    def capture(self):
        xwd = subprocess.run(["xwd", "-silent", "-id", self.window], env=self.env, capture_output=True, check=True).stdout
        ppm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True, check=True).stdout
        path = os.path.join(SCRATCH, "capture.ppm")
        with open(path, "wb") as f:
            f.write(ppm)
        return Image.open(path).convert("RGB")

    def resize(self, cols, rows, cell_w, cell_h, extra):
        self.xdo("windowsize", self.window, str(cols * cell_w + extra[0]), str(rows * cell_h + extra[1]))
        self.cols, self.rows = cols, rows

    def key(self, name):
        self.xdo("windowfocus", "--sync", self.window, "key", name)

    def close(self):
        self.process.kill()
        self.process.wait()


def check_picture(case, term, tick, want_scale, timeout=30):
    """Captures until the picture of `tick` is found whole (a terminal draws what it got a
    moment later), else says how near it came. Returns the capture and the picture's place,
    (None, None) where it failed."""
    layout = term.layout()
    if layout is None:
        fail(case, "half blocks, not pixels: %r" % term.said())
        return None, None
    protocol, scale, height, _, _ = layout
    if (scale, height) != want_scale:
        fail(case, "the picture at %dx%d pixels, expected %dx%d" % (320 * scale, height, 320 * want_scale[0], want_scale[1]))
        return None, None
    picture = expected(frame_of(tick), scale, height, protocol == "sixel")
    deadline = time.time() + timeout
    while True:
        capture = term.capture()
        wrong, place = find(capture, picture)
        if wrong == 0 or time.time() > deadline:
            break
        time.sleep(0.2)
    if wrong is None:
        fail(case, "the picture of tick %d is not in the window" % tick)
    elif wrong:
        fail(case, "%d of %d pixels differ from tick %d's at %s" % (wrong, picture.size[0] * picture.size[1], tick, place))
    else:
        print("ok %s: %s %dx%d, every pixel of tick %d at %s" % (case, protocol, picture.size[0], picture.size[1], tick,
                                                                place))
        return capture, place
    return None, None


def start(name, display, tick):
    """The terminal held at `tick` at 110 x 40 cells, and the size of a cell and of the
    window's edges; None where it shows no pixels."""
    term = Terminal(name, display, "hold=%d" % tick, 110, 40)
    width, height = term.find_window()
    term.wait_for("held at tick %d" % tick)
    _, _, _, cell_w, cell_h = term.layout() or (None, None, None, 0, 0)
    if not cell_w:
        fail(name, "no pixels: %r" % term.said())
        return term, None
    return term, (cell_w, cell_h, (width - 110 * cell_w, height - 40 * cell_h))


def to_1x(term, cell_w, cell_h, extra):
    """Resized to show the picture at scale 1 (340 x 250 pixels and more above the last row)."""
    cols, rows = 340 // cell_w + 1, 250 // cell_h + 2
    term.resize(cols, rows, cell_w, cell_h, extra)
    term.wait_for("drawn %dx%d" % (cols, rows))
    return cols, rows


def shot(name, display, folder):
    term, cells = start(name, display, 1400)
    try:
        if cells:
            to_1x(term, *cells)
            capture, place = check_picture("%s cow" % name, term, 1400, (1, 240))
            if capture is not None:
                path = os.path.join(folder, "terminal-%s.png" % name)
                capture.crop((place[0], place[1], place[0] + 320, place[1] + 240)).save(path)
                print("saved %s" % path)
    except RuntimeError as e:
        fail(name, str(e))
    finally:
        term.close()


def play(name, display):
    term, cells = start(name, display, 300)
    try:
        if not cells:
            return
        cell_w, cell_h, extra = cells
        protocol = term.layout()[0]
        if protocol != {"xterm": "sixel", "kitty": "kitty"}[name]:
            fail(name, "chose %s" % protocol)
        check_picture("%s 2x" % name, term, 300, (2, 480))
        cols, rows = to_1x(term, cell_w, cell_h, extra)
        check_picture("%s resized to 1x" % name, term, 300, (1, 240))
        # Paused, then a seek to the next scene: the picture of that tick.
        term.key("ctrl+p")
        term.wait_for("paused at tick 300")
        term.key("ctrl+d")
        term.wait_for("resumed at tick 541")
        check_picture("%s seek" % name, term, 542, (1, 240))
        # 1:1 where 4:3 does not fit, then 2x again.
        said = term.said().count("terminal: pixels")
        rows = 205 // cell_h + 2
        term.resize(cols, rows, cell_w, cell_h, extra)
        term.wait_for("terminal: pixels", said + 1)
        check_picture("%s 1:1" % name, term, 542, (1, 200))
        term.resize(110, 40, cell_w, cell_h, extra)
        term.wait_for("terminal: pixels", said + 2)
        check_picture("%s seek, resized to 2x" % name, term, 542, (2, 480))
        # Played on, Esc ends the show: the terminal as it was, the picture gone.
        term.key("ctrl+p")
        term.wait_for("playing at tick 541")
        term.key("Escape")
        term.wait_for("status 0")
        picture = expected(frame_of(542), 2, 480, name == "xterm")
        deadline = time.time() + 10
        while True:
            wrong, place = find(term.capture(), picture)
            if wrong is None or wrong >= picture.size[0] * picture.size[1] // 2 or time.time() > deadline:
                break
            time.sleep(0.2)
        if wrong is not None and wrong < picture.size[0] * picture.size[1] // 2:
            fail("%s end" % name, "the picture is still in the window at %s" % (place,))
        else:
            print("ok %s end: the picture is gone with the program" % name)
    except RuntimeError as e:
        fail(name, str(e))
    finally:
        term.close()


def main():
    with open(os.path.join(SCRATCH, "display"), "w") as display_file:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_file.fileno()), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=(display_file.fileno(),), stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + 10
        while not open(os.path.join(SCRATCH, "display")).read().strip():
            if time.time() > deadline:
                sys.exit("Xvfb did not start")
            time.sleep(0.05)
        display = ":" + open(os.path.join(SCRATCH, "display")).read().split()[0]
        for name in ("xterm", "kitty"):
            if len(sys.argv) > 3 and sys.argv[2] == "--shots":
                shot(name, display, os.path.abspath(sys.argv[3]))
            else:
                play(name, display)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(SCRATCH, True)
    if failures:
        print("%d failed" % len(failures))
        sys.exit(1)


main()
