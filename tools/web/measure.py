"""Measures the web page by hand (figures for people, never asserted by a test):
frame cost of the scenes in the page against the same program native, time from load to
the first frame, the page's weight as it is served (brotli, gzip), its first picture on a
phone's slow link (1.6 Mbit/s, 150 ms, the CPU four times slower), the CPU the browser uses
while it plays and while it is paused, and what a seek of the control bar costs in the page.

Usage (Debian's python3, for selenium): /usr/bin/python3 tools/web/measure.py [BUILD [WEB]]
(defaults build and build-web). Takes about two minutes.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By

sys.dont_write_bytecode = True  # the shared module leaves no __pycache__ in the source
from chromium import browser, serve, until  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
WEB = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else 'build-web')
PAGE = os.path.join(WEB, 'page')
FRAME_COST = os.path.join(WEB, 'frame-cost')


def cpu_seconds(profile):
    """User and system CPU of every process of the browser started with this profile."""
    total = 0
    tick = os.sysconf('SC_CLK_TCK')
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        try:
            with open('/proc/%s/cmdline' % pid, 'rb') as f:
                if profile.encode() not in f.read():
                    continue
            with open('/proc/%s/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / tick
        except OSError:
            continue
    return total


def scene_costs(lines):
    return {w[0]: float(w[1]) for w in (line.split() for line in lines) if len(w) == 2}


def forget(driver, base):
    """Empties the browser's cache and the origin's storage: the service worker and its copy."""
    driver.get('about:blank')
    driver.execute_cdp_cmd('Network.clearBrowserCache', {})
    driver.execute_cdp_cmd('Storage.clearDataForOrigin', {'origin': base.rstrip('/'), 'storageTypes': 'all'})


def slow_link(base):
    """The first visit on a phone's slow link, as Chromium emulates it: the page's button, and
    its first picture after a click at once; for the page served with brotli, with gzip alone,
    and uncompressed."""
    print('first visit on a slow link (1.6 Mbit/s down, 750 kbit/s up, 150 ms, CPU x4), ms from the '
          'address entered:')
    for kind, keep in [('brotli', '.br'), ('gzip', '.gz'), ('none', None)]:
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as profile:
            for name in os.listdir(PAGE):
                if not name.endswith(('.br', '.gz')) or (keep and name.endswith(keep)):
                    os.symlink(os.path.join(PAGE, name), os.path.join(folder, name))
            server = serve(folder)
            address = 'http://127.0.0.1:%d/index.html' % server.server_address[1]
            driver = browser(profile)
            try:
                driver.execute_cdp_cmd('Network.enable', {})
                driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
                    'offline': False, 'latency': 150, 'downloadThroughput': 1.6e6 / 8, 'uploadThroughput': 750e3 / 8})
                driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 4})
                driver.get(address)
                ready = until(driver, 'return humppa.ready', 300)
                driver.find_element(By.ID, 'start').click()
                first = until(driver, 'return humppa.firstFrame', 300)
                sent = driver.execute_script('return performance.getEntriesByType("resource").concat('
                                             'performance.getEntriesByType("navigation")).reduce((a, e) => a + e.transferSize, 0)')
                print('  %-7s button %6.0f, first picture %6.0f (%d bytes over the link)' % (kind, ready, first, sent))
            finally:
                driver.quit()
                server.shutdown()


def main():
    server = serve(PAGE)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    bench = serve(FRAME_COST)
    bench_base = 'http://127.0.0.1:%d/' % bench.server_address[1]

    native = scene_costs(subprocess.run([os.path.join(BUILD, 'bench/frames/humppa_frame_cost'),
                                         os.path.join(BUILD, 'data')], check=True, capture_output=True,
                                        text=True).stdout.splitlines())

    # What a first visit downloads: the page, the files it names, the worklet at the start, the
    # manifest, the service worker (which fetches the same files once more, into its cache).
    with open(os.path.join(PAGE, 'index.html'), encoding='utf-8') as f:
        named = json.loads(re.search(r'const FILES = (\{.*\});', f.read()).group(1))
    print('weight as served (the files a first visit loads):')
    print('  %-30s %9s %9s %9s' % ('file', 'bytes', 'gzip', 'brotli'))
    totals = [0, 0, 0]
    for name in ['index.html', 'manifest.webmanifest', 'sw.js'] + [e['url'] for e in named.values()]:
        path = os.path.join(PAGE, name)
        sizes = [os.path.getsize(path)] + [os.path.getsize(path + s) if os.path.exists(path + s) else os.path.getsize(path)
                                           for s in ('.gz', '.br')]
        totals = [a + b for a, b in zip(totals, sizes)]
        print('  %-30s %9d %9d %9d' % (name, *sizes))
    print('  %-30s %9d %9d %9d' % ('all', *totals))

    slow_link(base)

    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            driver.get(bench_base + 'frames.html')
            page = scene_costs(until(driver, 'return frameCost.includes("done") && frameCost'))
            driver.get(bench_base + 'frames.html?page')
            paced = scene_costs(until(driver, 'return frameCost.includes("done") && frameCost'))
            print('frame cost, microseconds per frame (best of 3 whole scenes):')
            print('  %-12s %8s %8s %6s %14s' % ('scene', 'native', 'page', 'ratio', 'page+canvas'))
            for scene, us in native.items():
                print('  %-12s %8.1f %8.1f %5.2fx %9.1f %4.2fx' % (scene, us, page[scene], page[scene] / us,
                                                                  paced[scene], paced[scene] / us))

            # Load to first frame, each with a fresh cache (the service worker's too): the
            # deterministic mode starts at once; the real page waits for its click, so its
            # figure is the load to the button plus the click to the first frame.
            firsts, readies, clicks = [], [], []
            for _ in range(3):
                forget(driver, base)
                driver.get(base + 'index.html?clock=virtual&speed=1')
                firsts.append(until(driver, 'return humppa.firstFrame'))
                forget(driver, base)
                driver.get(base + 'index.html')
                readies.append(until(driver, 'return humppa.ready'))
                driver.find_element(By.ID, 'start').click()
                until(driver, 'return humppa.firstFrame')
                clicks.append(driver.execute_script('return humppa.firstFrame - humppa.started'))
            print('load to first frame (ms, fresh cache, three loads): deterministic %s; real page: load to '
                  'its button %s, click to first frame %s' % (
                      ', '.join('%.0f' % t for t in firsts), ', '.join('%.0f' % t for t in readies),
                      ', '.join('%.0f' % t for t in clicks)))

            # CPU while the real page plays (the last load above): 20 s of wall time.
            time.sleep(5)
            sound = driver.execute_script('return humppa.sound')
            cpu0, wall0 = cpu_seconds(profile), time.time()
            time.sleep(20)
            cpu1, wall1 = cpu_seconds(profile), time.time()
            print('CPU while the page plays (sound %s): %.0f%% of one core (all of the browser\'s processes, '
                  '%.1f s CPU over %.1f s)' % (sound, 100 * (cpu1 - cpu0) / (wall1 - wall0), cpu1 - cpu0,
                                              wall1 - wall0))

            # Paused by the control bar: the show waits, nothing is drawn, the audio context is
            # closed (the browser lets its audio output go a few seconds later).
            driver.find_element(By.ID, 'play').click()
            time.sleep(6)
            cpu0, wall0 = cpu_seconds(profile), time.time()
            time.sleep(10)
            cpu1, wall1 = cpu_seconds(profile), time.time()
            print('CPU while the page is paused: %.1f%% of one core (%.2f s CPU over %.1f s; audio context %s)' % (
                100 * (cpu1 - cpu0) / (wall1 - wall0), cpu1 - cpu0, wall1 - wall0,
                driver.execute_script('return Module.humppaAudio && Module.humppaAudio.context.state')))

            # Seeks on the simulated clock in real time, as the control bar asks them: from the
            # ask to the hand-over (the replay, plus the wait for the show's next wait).
            driver.get(base + 'index.html?clock=virtual&speed=1')
            until(driver, 'return humppa.firstFrame')
            costs = []
            for tick in [34, 51, 291, 541, 1061, 1661, 2061, 2361, 2511]:
                driver.execute_script('seek(%d)' % tick)
                until(driver, 'return humppa.seeks[humppa.seeks.length - 1].done')
                costs.append((tick, driver.execute_script(
                    'const s = humppa.seeks[humppa.seeks.length - 1]; return s.done - s.asked')))
            print('seek in the page (ms, to each scene\'s start and the end): ' +
                  ', '.join('%d: %.0f' % c for c in costs))
        finally:
            driver.quit()
            server.shutdown()
            bench.shutdown()


if __name__ == '__main__':
    main()
