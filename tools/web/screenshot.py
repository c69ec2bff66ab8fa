"""Takes the README's picture of the page: docs/web-page.png, the page in headless Chromium
in its deterministic mode paused at the cow (tick 1400), its control bar under the picture,
reduced to 128 colours to stay small.

Usage (Debian's python3, for selenium and PIL): /usr/bin/python3 tools/web/screenshot.py [WEB]
(default build-web)."""
import io
import os
import sys
import tempfile
import time

from PIL import Image

sys.dont_write_bytecode = True  # the shared module leaves no __pycache__ in the source
from chromium import browser, serve  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.path.join(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build-web'), 'page')


def main():
    server = serve(PAGE)
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile, flags=['--hide-scrollbars'], size=None)
        try:
            driver.set_window_size(720, 640)
            width, height = driver.execute_script('return [innerWidth, innerHeight]')
            driver.set_window_size(720 + 720 - width, 640 + 640 - height)
            # From 55 s (tick 1320) in real time, paused at tick 1400: the control bar says so.
            driver.get('http://127.0.0.1:%d/index.html?clock=virtual&speed=1&t=55' % server.server_address[1])
            end = time.time() + 120
            while driver.execute_script('return humppa.tick() < 1400'):
                if time.time() > end:
                    raise SystemExit('screenshot.py: the page did not reach tick 1400')
                time.sleep(0.005)
            driver.execute_script('document.getElementById("play").click()')
            time.sleep(0.5)
            shot = Image.open(io.BytesIO(driver.get_screenshot_as_png())).convert('RGB')
        finally:
            driver.quit()
            server.shutdown()
    out = os.path.join(ROOT, 'docs', 'web-page.png')
    shot.quantize(128).save(out, optimize=True)
    print('%s: %dx%d, %d bytes' % (out, shot.width, shot.height, os.path.getsize(out)))


if __name__ == '__main__':
    main()
