"""The page on a local server and in Debian's headless Chromium: the one start-up shared by
the page's test (tests/programs/web_page.py) and the scripts that measure it and take its picture.

Imported, never run: serve(folder), browser(profile, ...) and until(driver, script, ...)."""
import functools
import http.server
import os
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from hosting import PageHandler


class Handler(PageHandler):
    """The host's handler (hosting.py), which drops every request once its server is set
    offline: the link is gone, for the offline test."""

    def handle_one_request(self):
        if getattr(self.server, 'offline', False):
            self.close_connection = True
            return
        super().handle_one_request()


def serve(folder):
    """Serves `folder` on a free port of 127.0.0.1 from a background thread, as a host should;
    the caller shuts the server down (or sets its `offline`)."""
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=folder))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile, flags=(), size=(1000, 800), capabilities=None):
    """Headless Chromium with its own profile folder, none of its own network traffic, and
    the window `size` (None: the browser's own); `flags` and `capabilities` are added."""
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', *flags, '--user-data-dir=' + profile]:
        options.add_argument(flag)
    if os.getuid() == 0:
        options.add_argument('--no-sandbox')
    for name, value in (capabilities or {}).items():
        options.set_capability(name, value)
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    if size:
        driver.set_window_size(*size)
    return driver


def until(driver, script, seconds=120):
    """Polls `script` in the page until it gives a true value and returns that value; after
    `seconds` the script that runs ends with a line saying what it waited for."""
    end = time.time() + seconds
    while time.time() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.02)
    raise SystemExit('%s: timed out waiting for %s' % (os.path.basename(sys.argv[0]), script))
