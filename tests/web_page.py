"""The show's web page in headless Chromium against the headless runner.

Run by web_page.sh with Debian's python3 (selenium is Debian's): web_page.py PAGE_DIR RUNNER
DATA_DIR GOLDEN_TABLE. The page's deterministic mode (?clock=virtual) must tell the same trace
as humppa-run, line for line, with the recorded frames at the golden moments; a key press must
end a scene, Esc the show with its text on the canvas; F11 must toggle full screen; and the
page in real time must start at a click and keep its tick. Exit status 0 when all hold.
"""
import os
import subprocess
import sys
import tempfile
import time

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.dont_write_bytecode = True  # the shared module leaves no __pycache__ in the source
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools', 'web'))
import chromium  # noqa: E402

PAGE, RUNNER, DATA, GOLDEN = sys.argv[1:5]
failures = []


def fail(message):
    print('FAIL: ' + message)
    failures.append(message)


def wait_for(driver, script, seconds, what):
    """Polls `script` until it gives a true value; None (and a failure) after `seconds`."""
    end = time.time() + seconds
    while time.time() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.05)
    fail('%s: not within %d s' % (what, seconds))
    return None


def runner_trace(*args):
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, 'trace.txt')
        subprocess.run([RUNNER, '--data', DATA, '--trace', trace] + list(args), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            return f.read().splitlines()


def frames_at(trace, ticks):
    """The CRC of the visible frame at each tick: the last present at or before it."""
    presents = [(int(w[3]), w[2]) for w in (line.split() for line in trace) if w[0] == 'present']
    return {tick: ([crc for t, crc in presents if t <= tick] or ['none'])[-1] for tick in ticks}


def lines_of(trace, kind):
    return [line.split() for line in trace if line.split()[0] == kind]


def play(driver, base, query, until_exit=True):
    driver.get(base + 'index.html?' + query)
    if until_exit:
        wait_for(driver, 'return window.humppa && humppa.exit !== null', 120, query + ': the show ends')
    return driver.execute_script('return humppa.trace')


def check_whole_show(driver, base, native):
    page = play(driver, base, 'clock=virtual')
    if page != native:
        first = next((i for i, (a, b) in enumerate(zip(page, native)) if a != b), min(len(page), len(native)))
        fail('the page\'s trace differs from the runner\'s at line %d: page %r, runner %r (%d and %d lines)' % (
            first + 1, page[first] if first < len(page) else None, native[first] if first < len(native) else None,
            len(page), len(native)))
    golden = {}
    with open(GOLDEN) as f:
        for line in f:
            # The show's moments only: the page plays no reel ("reel TICK CRC" lines).
            if line.strip() and not line.startswith('#') and not line.startswith('reel '):
                tick, crc = line.split()
                golden[int(tick)] = crc
    seen = frames_at(page, golden)
    for tick, crc in sorted(golden.items()):
        if seen[tick] != crc:
            fail('golden moment tick %d: the page shows %s, recorded %s' % (tick, seen[tick], crc))
    if not page or page[-1] != 'exit 0' or not any(line.startswith('scene EndCredit') for line in page):
        fail('the page did not reach the end of the show: last line %r' % (page[-1] if page else None))
    print('whole show: %d trace lines, %d golden moments checked' % (len(page), len(golden)))


def check_key_ends_scene(driver, base, native):
    """Space during the gestures scene ends it early; the show goes on to its end."""
    ends = {w[1]: int(w[4]) for w in lines_of(native, 'end')}
    driver.get(base + 'index.html?clock=virtual&speed=6')
    if not wait_for(driver, 'return humppa.trace.some(l => l.startsWith("scene Eleet"))', 60, 'the scene Eleet begins'):
        return
    time.sleep(0.3)
    ActionChains(driver).send_keys(' ').perform()
    wait_for(driver, 'return humppa.exit !== null', 120, 'the show ends after a key')
    page = driver.execute_script('return humppa.trace')
    page_ends = {w[1]: int(w[4]) for w in lines_of(page, 'end')}
    keys = [w for w in lines_of(page, 'key') if w[1] == '3920']
    if not keys:
        fail('the space bar never reached the show as key word 3920')
    if 'Eleet' not in page_ends or page_ends['Eleet'] >= ends['Eleet']:
        fail('a key did not end the scene Eleet early: it ended at tick %s, without a key at %d' % (
            page_ends.get('Eleet'), ends['Eleet']))
    if page[-1:] != ['exit 0'] or 'EndCredit' not in page_ends:
        fail('after a key the show did not go on to its end: last line %r' % page[-1:])
    print('a key ended Eleet at tick %s (without a key: %d)' % (page_ends.get('Eleet'), ends['Eleet']))


def check_esc_ends_show(driver, base):
    """Esc during a picture scene ends the show with "Coitus Interruptus..." on the text screen."""
    driver.get(base + 'index.html?clock=virtual&speed=6')
    if not wait_for(driver, 'return humppa.trace.some(l => l.startsWith("scene FaijanMatka"))', 60,
                    'the scene FaijanMatka begins'):
        return
    time.sleep(0.3)
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    wait_for(driver, 'return humppa.exit !== null', 60, 'the show ends after Esc')
    page = driver.execute_script('return humppa.trace')
    if page[-1:] != ['exit 0'] or any(line.startswith('scene Eleet') for line in page):
        fail('Esc did not end the show in FaijanMatka: last lines %r' % page[-3:])
    # The text screen on the canvas: 640 x 400, the message's 21 cells in grey on black in the
    # top row, nothing else lit.
    lit = driver.execute_script('''
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let inside = 0, outside = 0;
        for (let y = 0; y < c.height; y++)
          for (let x = 0; x < c.width; x++) {
            const i = 4 * (y * c.width + x);
            if (d[i] | d[i + 1] | d[i + 2]) { if (y < 16 && x < 21 * 8) inside++; else outside++; }
          }
        return [c.width, c.height, inside, outside];''')
    if lit[0] != 640 or lit[1] != 400 or lit[2] < 200 or lit[3] != 0:
        fail('after Esc the canvas does not show "Coitus Interruptus..." alone on a text screen '
             '(size %dx%d, %d lit pixels in the message\'s cells, %d elsewhere)' % tuple(lit))


def check_fullscreen(driver, base):
    driver.get(base + 'index.html?clock=virtual&speed=1')
    wait_for(driver, 'return humppa.firstFrame !== null', 30, 'the first frame')
    ActionChains(driver).send_keys(Keys.F11).perform()
    if not wait_for(driver, 'return document.fullscreenElement && document.fullscreenElement.id', 5,
                    'F11 puts the page in full screen'):
        return
    ActionChains(driver).send_keys(Keys.F11).perform()
    wait_for(driver, 'return document.fullscreenElement === null', 5, 'F11 again leaves full screen')


def check_real_time(driver, base):
    """The page as people see it: it waits for a click, then plays with its tick running
    (from the audio when the browser gives sound, else from its clock)."""
    driver.get(base + 'index.html')
    if not wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads'):
        return
    if driver.execute_script('return humppa.started') is not None:
        fail('the page started before a click')
    driver.find_element(By.ID, 'start').click()
    wait_for(driver, 'return humppa.trace.some(l => l.startsWith("wait 30 "))', 30, 'the real-time page keeps its tick')
    print('real time: sound %s' % driver.execute_script('return humppa.sound'))


def main():
    native = runner_trace()
    server = chromium.serve(PAGE)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    with tempfile.TemporaryDirectory() as profile:
        try:
            driver = chromium.browser(profile, capabilities={'goog:loggingPrefs': {'browser': 'SEVERE'}})
        except WebDriverException as e:
            print('FAIL: headless Chromium did not start: %s' % e)
            return 1
        try:
            check_whole_show(driver, base, native)
            check_key_ends_scene(driver, base, native)
            check_esc_ends_show(driver, base)
            check_fullscreen(driver, base)
            check_real_time(driver, base)
            errors = [e['message'] for e in driver.get_log('browser') if e['level'] == 'SEVERE'
                      and 'favicon.ico' not in e['message']]
            for e in errors:
                fail('the page reported an error: ' + e[:300])
        finally:
            driver.quit()
            server.shutdown()
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
