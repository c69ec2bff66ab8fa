"""The headless runner's pictures of the show for the terminal tests: the PNG of a tick, made
once however often a test asks for it, and the 320 x 200 frame in it."""
import os
import subprocess

from PIL import Image

# The runner's picture is 640 x 480: a frame pixel (x, y) of 320 x 200 is at (2x, Y) for the
# first Y whose 400-line row is 2y or 2y + 1.
FRAME_ROW = {}
for Y in range(480):
    FRAME_ROW.setdefault(Y * 400 // 480 // 2, Y)


class RunnerPictures:
    """The pictures of the runner `runner` playing the data set `data`, made in `folder`."""

    def __init__(self, runner, data, folder):
        self.runner, self.data, self.folder = runner, data, folder
        self.made = {}

    def reference_png(self, tick):
        """The runner's 640 x 480 picture of `tick`."""
        if tick not in self.made:
            path = os.path.join(self.folder, "t%d.png" % tick)
            subprocess.run([self.runner, "--data", self.data, "--png", "%d:%s" % (tick, path)], stdout=subprocess.DEVNULL,
                           check=True)
            self.made[tick] = Image.open(path).convert("RGB")
        return self.made[tick]

    def frame_of(self, tick):
        """The runner's picture of `tick` as the 320 x 200 frame."""
        png = self.reference_png(tick)
        frame = Image.new("RGB", (320, 200))
        for y in range(200):
            frame.paste(png.crop((0, FRAME_ROW[y], 640, FRAME_ROW[y] + 1)).resize((320, 1), Image.NEAREST), (0, y))
        return frame


def frame_pixel(png, x, y):
    """Frame pixel (x, y) of the runner's picture `png`."""
    return png.getpixel((2 * x, FRAME_ROW[y]))
