"""The show's web page in headless Chromium against the headless runner.

Run by web_page.sh with Debian's python3 (selenium is Debian's): web_page.py PAGE_DIR RUNNER
DATA_DIR GOLDEN_TABLE TRACE [CASE...] runs the cases named (none named: every case), each on a
server and a browser of its own; TRACE keeps the runner's trace for them (--prepare writes it
anew); web_page.py --list names the cases. The page's deterministic mode (?clock=virtual) must tell the same trace
as humppa-run, line for line, with the recorded frames at the golden moments; a key press must
end a scene, Esc the show with its text on the canvas; F11 must toggle full screen; and the
page in real time must start at a click and keep its tick. The control bar: a pause holds the
show and changes nothing of its trace, a seek by the timeline or by ?t= goes on as the runner's
trace from that tick, mute and volume are kept, a tap on the picture is a key (the last wait
says so). The page's keys seek as the player's own controls do; a thousand seeks leave the
program's memory where ten did. What goes wrong is said on the page: a download that fails, the
page opened as a file, a bad query value.
For hosts: the folder holds the page alone, each file with its .br and .gz, the names of all but
three carrying their contents' hash; the server sends them compressed, with ETags and caching;
the loading bar counts the bytes; the page installs, and plays offline after a first visit from
a folder below its host's root. In a frame of another origin it takes the holding page's
messages and tells it what happens. On phones (Chromium's mobile emulation, touch, upright and
on its side): nothing wider than the screen, the picture and the bar whole, controls of 44x44
or more, help about taps, a drag on the timeline seeks, and the tap that ends the show does not
start it again. Exit status 0 when all hold.
"""
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.dont_write_bytecode = True  # the shared module leaves no __pycache__ in the source
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'web'))
import chromium  # noqa: E402
from hosting import HASHED  # noqa: E402

PAGE = RUNNER = DATA = GOLDEN = TRACE = None  # set by main from the command line
failures = []


def published(name):
    """The name the published page gives its file `name` (humppa.wasm: humppa.HASH.wasm)."""
    stem, extension = name.rsplit('.', 1)
    found = [n for n in os.listdir(PAGE) if re.fullmatch(r'%s\.[0-9a-f]{12}\.%s' % (stem, extension), n)]
    if len(found) != 1:
        raise SystemExit('FAIL: the page has not one published %s but %r' % (name, found))
    return found[0]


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


def keep_runner_trace():
    """Writes the runner's trace of the untouched show to TRACE, whole or not at all (cases that
    run at once may read it)."""
    partial = '%s.%d' % (TRACE, os.getpid())
    subprocess.run([RUNNER, '--data', DATA, '--trace', partial], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.replace(partial, TRACE)


def runner_trace():
    """The runner's trace kept in TRACE; made first when there is none, or none as new as the
    runner (a case run by hand after a build, without web_page.sh --prepare)."""
    if not os.path.exists(TRACE) or os.path.getmtime(TRACE) < os.path.getmtime(RUNNER):
        keep_runner_trace()
    with open(TRACE) as f:
        return f.read().splitlines()


class Run:
    """What one case uses, each made at its first use and gone at the case's end: the page's
    server (`base`), a browser of its own (a desktop one, or a phone: Chromium's mobile
    emulation) and the runner's trace (`native`)."""

    def __init__(self, name):
        self.name = name
        self.server = None
        self.driver = None
        self.on_phone = False
        self.profile = None
        self.trace = None

    @property
    def base(self):
        if self.server is None:
            self.server = chromium.serve(PAGE)
        return 'http://127.0.0.1:%d/' % self.server.server_address[1]

    @property
    def native(self):
        if self.trace is None:
            self.trace = runner_trace()
        return self.trace

    def browser(self):
        """The desktop browser, which keeps the page's errors for the case's end."""
        return self.start(False, lambda profile: chromium.browser(
            profile, capabilities={'goog:loggingPrefs': {'browser': 'SEVERE'}}))

    def phone(self):
        """A browser with the phone's window (its size set by the case)."""
        return self.start(True, lambda profile: chromium.browser(profile, size=None))

    def start(self, on_phone, open_browser):
        if self.driver is None:
            self.profile = tempfile.TemporaryDirectory()
            try:
                self.driver = open_browser(self.profile.name)
            except WebDriverException as e:
                fail('headless Chromium did not start%s: %s' % (' for the phone' if on_phone else '', e))
                raise SystemExit(1)
            self.on_phone = on_phone
        return self.driver

    def close(self):
        """The browser's end: on the desktop every error the page logged fails the case (but in
        the case of the failures, which are meant to log them); on a phone, HUMPPA_PHONE_SHOT
        names where a picture of its screen goes."""
        try:
            if self.driver is not None and not self.on_phone and self.name != 'failures':
                errors = [e['message'] for e in self.driver.get_log('browser') if e['level'] == 'SEVERE'
                          and 'favicon.ico' not in e['message']]
                for e in errors:
                    fail('the page reported an error: ' + e[:300])
            shot = os.environ.get('HUMPPA_PHONE_SHOT')
            if self.driver is not None and self.on_phone and shot:
                self.driver.save_screenshot(shot)
        finally:
            if self.driver is not None:
                self.driver.quit()
            if self.server is not None:
                self.server.shutdown()
            if self.profile is not None:
                self.profile.cleanup()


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


def check_whole_show(run):
    driver, base, native = run.browser(), run.base, run.native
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


def check_key_ends_scene(run):
    """Space during the gestures scene ends it early; the show goes on to its end."""
    driver, base, native = run.browser(), run.base, run.native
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


def check_esc_ends_show(run):
    """Esc during a picture scene ends the show with "Coitus Interruptus..." on the text screen."""
    driver, base = run.browser(), run.base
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


def check_fullscreen(run):
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html?clock=virtual&speed=1')
    wait_for(driver, 'return humppa.firstFrame !== null', 30, 'the first frame')
    ActionChains(driver).send_keys(Keys.F11).perform()
    if not wait_for(driver, 'return document.fullscreenElement && document.fullscreenElement.id', 5,
                    'F11 puts the page in full screen'):
        return
    ActionChains(driver).send_keys(Keys.F11).perform()
    wait_for(driver, 'return document.fullscreenElement === null', 5, 'F11 again leaves full screen')


def check_real_time(run):
    """The page as people see it: it waits for a click, then plays with its tick running
    (from the audio when the browser gives sound, else from its clock)."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html')
    if not wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads'):
        return
    if driver.execute_script('return humppa.started') is not None:
        fail('the page started before a click')
    driver.find_element(By.ID, 'start').click()
    wait_for(driver, 'return humppa.trace.some(l => l.startsWith("wait 30 "))', 30, 'the real-time page keeps its tick')
    print('real time: sound %s' % driver.execute_script('return humppa.sound'))


def trace_after_seek(page):
    """The page's trace after its last seek, and the tick of that seek (None: no seek)."""
    seeks = [i for i, line in enumerate(page) if line.startswith('seek ')]
    if not seeks:
        return None, []
    return int(page[seeks[-1]].split()[1]), page[seeks[-1] + 1:]


def same_as_runner_from(native, tick, after, what):
    """The lines after a seek to `tick` are the runner's from its first line at that tick."""
    first = 'wait %d %d' % (tick, tick)
    if first not in native:
        fail('%s: the runner never waits at tick %d' % (what, tick))
        return
    at = native.index(first)
    expected = native[at:at + len(after)]
    if not after or after != expected:
        bad = next((i for i, (a, b) in enumerate(zip(after, expected)) if a != b), min(len(after), len(expected)))
        fail('%s: after the seek to tick %d the page\'s trace differs from the runner\'s at its line %d: page %r, '
             'runner %r' % (what, tick, bad + 1, after[bad] if bad < len(after) else None,
                            expected[bad] if bad < len(expected) else None))


def check_start_at(run):
    """?t=SECONDS and #t=SECONDS: the show begins at that moment, exactly as the runner plays it."""
    driver, base, native = run.browser(), run.base, run.native
    for query, tick in [('clock=virtual&t=50', 1200), ('clock=virtual#t=1.5', 36), ('clock=virtual&t=104.625', 2511)]:
        driver.get('about:blank')
        page = play(driver, base, query)
        seek, after = trace_after_seek(page)
        if seek != tick:
            fail('%s: the show did not begin at tick %d (seek %r)' % (query, tick, seek))
            continue
        if after != native[-len(after):] or not after:
            fail('%s: from tick %d the page\'s trace is not the end of the runner\'s' % (query, tick))
        same_as_runner_from(native, tick, after, query)
    print('?t= and #t=: the show begins at ticks 1200, 36 and 2511 as the runner plays them')


def click_control(driver, name):
    driver.find_element(By.ID, name).click()


def control(driver, key):
    ActionChains(driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL).perform()


def check_pause(run):
    """A pause holds the tick and the picture and leaves the run the runner's; a step is one
    tick on."""
    driver, base, native = run.browser(), run.base, run.native
    driver.get(base + 'index.html?clock=virtual&speed=4')
    if not wait_for(driver, 'return humppa.tick() >= 60', 30, 'the show reaches tick 60'):
        return
    click_control(driver, 'play')
    if driver.find_element(By.ID, 'play').get_attribute('aria-label') != 'Play':
        fail('the play button is not labelled "Play" while paused')
    time.sleep(0.3)
    held = driver.execute_script('return [humppa.tick(), humppa.trace.length]')
    time.sleep(1.5)
    later = driver.execute_script('return [humppa.tick(), humppa.trace.length]')
    if later != held:
        fail('paused, the show went on: tick and trace lines %r, then %r' % (held, later))
    click_control(driver, 'play')
    if not wait_for(driver, 'return humppa.tick() > %d' % held[0], 10, 'the show goes on after the pause'):
        return
    # The player's keys, the window's: Ctrl+P pauses, Ctrl+. steps a tick on (a seek).
    control(driver, 'p')
    time.sleep(0.3)
    held = driver.execute_script('return humppa.tick()')
    time.sleep(0.8)
    if driver.execute_script('return humppa.tick()') != held:
        fail('Ctrl+P did not pause the show')
    # The link to this moment names it.
    click_control(driver, 'link')
    link = driver.execute_script('return humppa.link') or ''
    seconds = link.rsplit('t=', 1)[-1]
    if 'clock=virtual' not in link or not seconds.replace('.', '', 1).isdigit() or round(float(seconds) * 24) != held:
        fail('paused at tick %d the link to this moment is %r' % (held, link))
    control(driver, '.')
    if wait_for(driver, 'return humppa.tick() === %d' % (held + 1), 10, 'Ctrl+. steps one tick on from %d' % held):
        time.sleep(0.5)
        if driver.execute_script('return humppa.tick()') != held + 1:
            fail('after a step the show did not stay paused')
    control(driver, 'p')
    wait_for(driver, 'return humppa.exit !== null', 120, 'the show ends after its pauses')
    page = driver.execute_script('return humppa.trace')
    seek, after = trace_after_seek(page)
    before = page[:page.index('seek %d' % seek)] if seek is not None else page
    if seek != held + 1 or before != native[:len(before)]:
        fail('up to the step the page\'s trace is not the runner\'s (the step seeked to %r)' % seek)
    else:
        same_as_runner_from(native, seek, after, 'the step')
    print('pause: held at tick %d, stepped one on; the run is the runner\'s' % held)


def check_pause_real_time(run):
    """In real time a pause holds the tick with the music (the audio context closed while
    paused, a new one after) and the show goes on from the same tick."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html')
    if not wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads'):
        return
    driver.find_element(By.ID, 'start').click()
    if not wait_for(driver, 'return humppa.tick() >= 30', 30, 'the real-time show reaches tick 30'):
        return
    click_control(driver, 'play')
    time.sleep(0.5)
    held = driver.execute_script('return humppa.tick()')
    time.sleep(1.5)
    if driver.execute_script('return humppa.tick()') != held:
        fail('paused in real time, the tick went on from %d' % held)
    if driver.execute_script('return humppa.sound') and \
            driver.execute_script('return Module.humppaAudio.context.state') != 'closed':
        fail('paused in real time, the audio context is still open')
    click_control(driver, 'play')
    if wait_for(driver, 'return humppa.tick() > %d' % (held + 24), 10, 'the real-time show goes on after a pause'):
        if driver.execute_script('return humppa.sound') and \
                driver.execute_script('return Module.humppaAudio.context.state') != 'running':
            fail('after the pause the sound does not play')
    print('pause in real time: held at tick %d, then on' % held)


def check_timeline_seek(run):
    """A drag along the timeline seeks where it is released; a click seeks back; the slider
    says where the show is."""
    driver, base, native = run.browser(), run.base, run.native
    driver.get(base + 'index.html?clock=virtual&speed=2')
    if not wait_for(driver, 'return humppa.tick() >= 30', 30, 'the show reaches tick 30'):
        return
    timeline = driver.find_element(By.ID, 'timeline')
    width = timeline.size['width']
    length = int(timeline.get_attribute('aria-valuemax'))
    if length != 2511:
        fail('the timeline is %d ticks long, not 2511' % length)
        return
    marks = driver.execute_script('return [...document.querySelectorAll(".mark")].map(m => m.title)')
    if len(marks) != 9 or not marks[5].startswith('Cow'):
        fail('the timeline does not mark the scenes: %r' % marks)
    for start, end in [(0.2, 0.6), (0.6, 0.25)]:
        ActionChains(driver).move_to_element_with_offset(timeline, int((start - 0.5) * width), 0).click_and_hold() \
            .move_by_offset(int((end - start) * width / 2), 0).move_by_offset(int((end - start) * width / 2), 0) \
            .release().perform()
        target = round(end * length)
        if not wait_for(driver, 'return humppa.trace.filter(l => l.startsWith("seek ")).length > 0 && '
                        'humppa.tick() > %d' % (target + 48), 30, 'the seek near tick %d goes on' % target):
            return
        seek, after = trace_after_seek(driver.execute_script('return humppa.trace'))
        if seek is None or abs(seek - target) > length / width * 3:
            fail('a drag released at %d%% of the timeline seeked to tick %s, not near %d' % (100 * end, seek, target))
            continue
        same_as_runner_from(native, seek, after, 'the timeline\'s seek')
        now = int(timeline.get_attribute('aria-valuenow'))
        if not seek <= now <= seek + 24 * 10:
            fail('after the seek to tick %d the slider says %d' % (seek, now))
    # Restart: the show from its start, the runner's from its first line.
    click_control(driver, 'restart')
    if wait_for(driver, 'return humppa.trace.includes("seek 0") && humppa.tick() > 48', 30, 'the restart goes on'):
        seek, after = trace_after_seek(driver.execute_script('return humppa.trace'))
        if seek != 0 or after != native[:len(after)]:
            fail('after the restart the page\'s trace is not the runner\'s from its start')
    print('timeline: drags seeked, the restart began again; the trace after each is the runner\'s')


def check_sound_controls(run):
    """Mute and volume are kept across visits."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html')
    wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads')
    driver.execute_script('localStorage.clear()')
    driver.get(base + 'index.html')
    wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads again')
    # The volume first: moving it unmutes.
    driver.execute_script('const v = document.getElementById("volume"); v.value = 40; v.dispatchEvent(new Event("input"))')
    click_control(driver, 'mute')
    driver.get(base + 'index.html')
    wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads a third time')
    label = driver.find_element(By.ID, 'mute').get_attribute('aria-label')
    value = driver.find_element(By.ID, 'volume').get_attribute('value')
    if label != 'Unmute' or value != '40':
        fail('mute and volume were not kept across visits: the button says %r, the volume is %s' % (label, value))
    driver.find_element(By.ID, 'start').click()
    if wait_for(driver, 'return humppa.sound !== null', 10, 'the sound is opened'):
        if driver.execute_script('return humppa.sound') and \
                driver.execute_script('return Module.humppaAudio.gain.gain.value') != 0:
            fail('muted, the page still plays its sound')
        click_control(driver, 'mute')
        if driver.execute_script('return humppa.sound') and \
                abs(driver.execute_script('return Module.humppaAudio.gain.gain.value') - 0.4) > 1e-6:
            fail('unmuted, the sound is not at the volume kept (0.4)')
    driver.execute_script('localStorage.clear()')
    print('mute and volume kept across visits')


def check_tap_is_a_key(run):
    """A tap on the picture is the space bar for the show: in the last wait, whose note says
    so, two taps end it."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html?clock=virtual&speed=1&t=103')
    if not wait_for(driver, 'return document.getElementById("notice").textContent.includes("Press any key")', 30,
                    'the last wait says "press any key"'):
        return
    canvas = driver.find_element(By.ID, 'screen')
    ActionChains(driver).click(canvas).perform()
    wait_for(driver, 'return document.getElementById("notice").textContent.includes("Once more")', 5,
             'after one tap the note asks for one key more')
    ActionChains(driver).click(canvas).perform()
    if not wait_for(driver, 'return humppa.exit !== null', 10, 'two taps end the show'):
        return
    page = driver.execute_script('return humppa.trace')
    keys = [w for w in lines_of(page, 'key') if w[1] == '3920']
    if len(keys) < 2 or page[-1] != 'exit 0':
        fail('two taps did not reach the show as space bars: %d keys, last line %r' % (len(keys), page[-1:]))
    print('taps: two space bars ended the last wait')


def check_failures(run):
    """What goes wrong is said on the page, and the show's end is set."""
    driver, base = run.browser(), run.base
    for query, words in [('clock=virtual&speed=-1', 'bad speed'), ('clock=virtual&speed=nan', 'bad speed'),
                         ('clock=virtual&speed=1e309', 'bad speed'), ('clock=virtual&t=abc', 'bad start')]:
        driver.get('about:blank')
        driver.get(base + 'index.html?' + query)
        if not wait_for(driver, 'return humppa.exit !== null', 30, query + ': the end is told'):
            continue
        shown = driver.find_element(By.ID, 'message').text
        if words not in shown or driver.execute_script('return humppa.exit') != 2:
            fail('%s: the page says %r with exit %r' % (query, shown, driver.execute_script('return humppa.exit')))
    for missing in [published('humppa.data'), published('humppa.wasm')]:
        # A folder of the page without the file, on a server of its own (a new origin: nothing
        # of it in the browser's cache).
        with tempfile.TemporaryDirectory() as folder:
            for name in os.listdir(PAGE):
                if name not in (missing, missing + '.br', missing + '.gz'):
                    os.symlink(os.path.join(PAGE, name), os.path.join(folder, name))
            server = chromium.serve(folder)
            try:
                driver.get('http://127.0.0.1:%d/index.html' % server.server_address[1])
                shown = wait_for(driver, 'return humppa.error', 30, 'a missing %s is said' % missing)
                if shown and (missing not in shown or '404' not in shown):
                    fail('without %s the page says %r' % (missing, shown))
                if shown and missing not in driver.find_element(By.ID, 'message').text:
                    fail('without %s the page shows nothing of it' % missing)
            finally:
                server.shutdown()
    driver.get('file://' + os.path.abspath(PAGE) + '/index.html')
    shown = wait_for(driver, 'return humppa.error', 10, 'the page opened as a file says so')
    if shown and './run --web' not in shown:
        fail('opened as a file the page says %r' % shown)
    print('failures: bad speeds and start, a missing humppa.data and humppa.wasm, file:// are said on the page')


def check_labels(run):
    """Every control is labelled for a screen reader; the page has its title and description."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html')
    wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads')
    unlabelled = driver.execute_script(
        'return [...document.querySelectorAll("#controls button, #controls input, #timeline, canvas")]'
        '.filter(e => !e.getAttribute("aria-label")).map(e => e.id)')
    if unlabelled:
        fail('controls without a label: %r' % unlabelled)
    if driver.execute_script('return document.getElementById("timeline").getAttribute("role")') != 'slider':
        fail('the timeline is not a slider for a screen reader')
    description = driver.execute_script('const m = document.querySelector("meta[name=description]"); return m && m.content')
    if not description or len(driver.title) < 10:
        fail('the page has no proper title (%r) or description (%r)' % (driver.title, description))


def check_controls_are_the_players(run):
    """The page's keys go through the player's own controls (ApplyControl), as the window's
    do: "the scene before" goes to this scene's start from a second and a half into it, and two
    quick presses of "five seconds on" add up to ten."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html?clock=virtual&speed=1')
    if not wait_for(driver, 'return humppa.tick() >= 30', 30, 'the show reaches tick 30'):
        return
    click_control(driver, 'play')
    driver.execute_script('seek(1098)')  # the cow's scene began at tick 1061
    if not wait_for(driver, 'return humppa.trace.includes("seek 1098") && humppa.tick() === 1098', 30,
                    'the paused seek to tick 1098'):
        return
    cases = [('Ctrl+U, 37 ticks into a scene', lambda: control(driver, 'u'), 1061),
             ('two quick Ctrl+Right', lambda: driver.execute_script(
                 'for (let i = 0; i < 2; i++) window.dispatchEvent(new KeyboardEvent("keydown", '
                 '{key: "ArrowRight", ctrlKey: true, bubbles: true}))'), 1061 + 240),
             ('Ctrl+D', lambda: control(driver, 'd'), 1661),
             ('Ctrl+. paused', lambda: control(driver, '.'), 1662)]
    for what, press, target in cases:
        seeks = driver.execute_script('return humppa.trace.filter(l => l.startsWith("seek ")).length')
        press()
        if not wait_for(driver, 'const s = humppa.trace.filter(l => l.startsWith("seek ")); return s.length > %d && '
                        'humppa.tick() === +s[s.length - 1].split(" ")[1]' % seeks, 30, what + ': a seek'):
            return
        seek, _ = trace_after_seek(driver.execute_script('return humppa.trace'))
        if seek != target:
            fail('%s seeked to tick %s, where the player\'s controls go to %d' % (what, seek, target))
    if driver.find_element(By.ID, 'play').get_attribute('aria-label') != 'Play':
        fail('after the controls the page no longer says it is paused')
    print('controls: the page\'s keys seeked as the player\'s ApplyControl does')


# ---- the page on a phone: Chromium's mobile emulation, touch, three device pixels a pixel ----
PHONES = [(360, 740), (740, 360), (320, 568), (568, 320)]


def phone(driver, width, height):
    upright = height > width
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': 3, 'mobile': True,
        'screenOrientation': {'type': 'portraitPrimary' if upright else 'landscapePrimary', 'angle': 0 if upright else 90}})
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})


def touch(driver, kind, x=0, y=0):
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
        'type': kind, 'touchPoints': [] if kind == 'touchEnd' else [{'x': x, 'y': y}]})


def tap(driver, x, y):
    touch(driver, 'touchStart', x, y)
    touch(driver, 'touchEnd')


def middle_of(driver, element_id):
    return driver.execute_script('const r = document.getElementById("%s").getBoundingClientRect(); '
                                 'return [r.left + r.width / 2, r.top + r.height / 2]' % element_id)


LAYOUT = '''
    const box = (e) => { const r = e.getBoundingClientRect(); return {left: r.left, top: r.top, right: r.right,
                                                                       bottom: r.bottom, width: r.width, height: r.height}; };
    const shown = (e) => e.getClientRects().length > 0;
    const controls = [...document.querySelectorAll('#controls button, #controls input, #timeline')].filter(shown);
    return {view: [innerWidth, innerHeight], page: document.documentElement.scrollWidth,
            screen: box(document.getElementById('screen')), bar: box(document.getElementById('controls')),
            timeline: box(document.getElementById('timeline')),
            small: controls.map((e) => [e.id, box(e)]).filter(([id, b]) => b.width < 44 || b.height < 44)
                           .map(([id, b]) => id + ' ' + Math.round(b.width) + 'x' + Math.round(b.height)),
            keys: [...document.querySelectorAll('#help .keys')].some(shown),
            touch: [...document.querySelectorAll('#help .touch')].filter(shown).map((e) => e.textContent).join(' ')};'''


def check_phone_layout(run):
    """Upright and on its side, from 320 pixels wide: nothing wider than the screen, the whole
    picture and the control bar on it, a timeline of 200 pixels or more, every control 44 by
    44 or more, the help about taps."""
    driver, base = run.phone(), run.base
    for width, height in PHONES:
        what = 'on a %dx%d phone' % (width, height)
        phone(driver, width, height)
        driver.get(base + 'index.html?clock=virtual&speed=1')
        if not wait_for(driver, 'return humppa.firstFrame !== null && humppa.tick() > 0', 30, what + ': the show plays'):
            continue
        got = driver.execute_script(LAYOUT)
        if got['view'] != [width, height] or got['page'] > width:
            fail('%s the page is %d pixels wide (the view %r)' % (what, got['page'], got['view']))
        for name in ('screen', 'bar'):
            b = got[name]
            if b['left'] < 0 or b['top'] < 0 or b['right'] > width + 0.5 or b['bottom'] > height + 0.5:
                fail('%s the %s is not whole on the screen: %r' % (what, name, b))
        if got['timeline']['width'] < 200:
            fail('%s the timeline is %.0f pixels wide' % (what, got['timeline']['width']))
        if got['small']:
            fail('%s controls smaller than 44x44: %s' % (what, ', '.join(got['small'])))
        if got['keys'] or 'tap' not in got['touch'].lower():
            fail('%s the help speaks of keys (%s) and not of taps (%r)' % (what, got['keys'], got['touch']))
    print('phone: %s without overflow, the picture and the bar whole, controls 44x44 or more' %
          ', '.join('%dx%d' % p for p in PHONES))


def check_phone_seek(run):
    """A finger dragged along the timeline seeks where it is lifted."""
    driver, base, native = run.phone(), run.base, run.native
    phone(driver, 360, 740)
    driver.get(base + 'index.html?clock=virtual&speed=2')
    if not wait_for(driver, 'return humppa.tick() >= 30', 30, 'the show reaches tick 30 on the phone'):
        return
    b = driver.execute_script('const r = document.getElementById("timeline").getBoundingClientRect(); '
                              'return [r.left, r.top + r.height / 2, r.width]')
    touch(driver, 'touchStart', b[0] + 0.2 * b[2], b[1])
    for at in (0.3, 0.45, 0.6):
        touch(driver, 'touchMove', b[0] + at * b[2], b[1])
    touch(driver, 'touchEnd')
    target = round(0.6 * 2511)
    if not wait_for(driver, 'return humppa.trace.some(l => l.startsWith("seek ")) && humppa.tick() > %d' % (target + 24),
                    30, 'the touch seek near tick %d goes on' % target):
        return
    seek, after = trace_after_seek(driver.execute_script('return humppa.trace'))
    if seek is None or abs(seek - target) > 2511 / b[2] * 3:
        fail('a finger lifted at 60%% of the timeline seeked to tick %s, not near %d' % (seek, target))
    else:
        same_as_runner_from(native, seek, after, 'the touch seek')
    print('phone: a drag along the timeline seeked to tick %s' % seek)


def check_phone_last_tap(run):
    """The tap that ends the show does not press what the end shows under the finger: the end
    waits for a deliberate press of "Play again"."""
    driver, base = run.phone(), run.base
    phone(driver, 360, 740)
    driver.get(base + 'index.html?clock=virtual&speed=1&t=103')
    if not wait_for(driver, 'return document.getElementById("notice").textContent.includes("Press any key")', 30,
                    'the last wait says "press any key" on the phone'):
        return
    x, y = middle_of(driver, 'screen')
    tap(driver, x, y)
    if not wait_for(driver, 'return document.getElementById("notice").textContent.includes("Once more")', 10,
                    'after one tap the note asks for one key more'):
        return
    driver.execute_script('window.before = true')
    # The finger goes down, the show ends under it, the finger comes up.
    touch(driver, 'touchStart', x, y)
    if not wait_for(driver, 'return humppa.exit === 0', 10, 'the second tap ends the show'):
        touch(driver, 'touchEnd')
        return
    touch(driver, 'touchEnd')
    if not wait_for(driver, 'return !document.getElementById("end").hidden && !document.getElementById("again").disabled',
                    10, 'the end offers to play again'):
        return
    if driver.execute_script('return window.before !== true || humppa.reloading'):
        fail('the tap that ended the show also started it again')
        return
    # A press of its own plays the show again.
    tap(driver, *middle_of(driver, 'again'))
    if wait_for(driver, 'return window.before !== true && window.humppa && humppa.ready !== null', 30,
                'a tap on "Play again" starts the page again'):
        if driver.execute_script('return location.hash') not in ('', '#'):
            fail('"Play again" did not begin at the start: %s' % driver.current_url)
    print('phone: the last tap ended the show and left its end; a tap of its own played it again')


# ---- the page for hosts ----
def fetch(url, headers=None):
    """Status, headers (lower-case names) and body of a GET."""
    request = urllib.request.Request(url, headers=headers or {})
    try:
        with urllib.request.urlopen(request) as response:
            return response.status, {k.lower(): v for k, v in response.headers.items()}, response.read()
    except urllib.error.HTTPError as e:
        return e.code, {k.lower(): v for k, v in e.headers.items()}, e.read()


def unbrotli(data):
    return subprocess.run(['brotli', '--decompress', '--stdout'], input=data, capture_output=True, check=True).stdout


SHORT = ('index.html', 'sw.js', 'manifest.webmanifest')  # the names that name the rest


def check_hosting(run):
    """The folder to upload holds the page's files alone, each with its .br and .gz; the names
    of the rest carry their contents' hash and index.html names them; the server sends the
    compressed files with their encoding, ETags and caching."""
    base = run.base
    names = sorted(os.listdir(PAGE))
    plain = [n for n in names if not n.endswith(('.br', '.gz'))]
    hashed = [n for n in plain if n not in SHORT]
    strays = [n for n in plain if n not in SHORT and not HASHED.search(n)]
    if strays or any(n.startswith('frames') for n in names) or not all(n in plain for n in SHORT):
        fail('the page folder holds more or less than the page: %r' % plain)
    for name in hashed:
        with open(os.path.join(PAGE, name), 'rb') as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:12]
        if HASHED.search(name).group(0).split('.')[1] != digest:
            fail('%s is not named by its contents (%s)' % (name, digest))
    index = open(os.path.join(PAGE, 'index.html'), encoding='utf-8').read()
    named = json.loads(re.search(r'const FILES = (\{.*\});', index).group(1))
    for own, entry in named.items():
        path = os.path.join(PAGE, entry['url'])
        if entry['url'] not in hashed or os.path.getsize(path) != entry['size']:
            fail('index.html names %s as %r, which the folder does not hold so' % (own, entry))
    worker = open(os.path.join(PAGE, 'sw.js'), encoding='utf-8').read()
    kept = json.loads(re.search(r'const PAGE = (\{.*\});', worker).group(1))['files']
    if sorted(kept) != sorted(hashed + ['manifest.webmanifest']):
        fail('the service worker keeps %r, not the page\'s files' % kept)
    for name in plain:
        with open(os.path.join(PAGE, name), 'rb') as f:
            data = f.read()
        if name.endswith('.png'):
            continue
        for suffix, undo in (('.gz', gzip.decompress), ('.br', unbrotli)):
            try:
                with open(os.path.join(PAGE, name + suffix), 'rb') as f:
                    if undo(f.read()) != data:
                        fail('%s%s is not %s compressed' % (name, suffix, name))
            except (OSError, subprocess.CalledProcessError, gzip.BadGzipFile) as e:
                fail('%s%s: %s' % (name, suffix, e))
        for accepted, coding, sent in (('br, gzip', 'br', name + '.br'), ('gzip', 'gzip', name + '.gz'),
                                       ('identity', None, name)):
            status, headers, body = fetch(base + name, {'Accept-Encoding': accepted})
            with open(os.path.join(PAGE, sent), 'rb') as f:
                expected = f.read()
            cache = headers.get('cache-control', '')
            long_kept = 'max-age=31536000' in cache and 'immutable' in cache
            if status != 200 or headers.get('content-encoding') != coding or body != expected or \
                    'accept-encoding' not in headers.get('vary', '').lower():
                fail('%s asked with Accept-Encoding %r: status %d, encoding %r, %d bytes, Vary %r' % (
                    name, accepted, status, headers.get('content-encoding'), len(body), headers.get('vary')))
            if long_kept != (name in hashed) or (name in SHORT and 'no-cache' not in cache):
                fail('%s is sent with Cache-Control %r' % (name, cache))
            tag = headers.get('etag')
            again = fetch(base + name, {'Accept-Encoding': accepted, 'If-None-Match': tag or '"none"'})
            if not tag or again[0] != 304 or again[2]:
                fail('%s asked again with its ETag %r: status %d' % (name, tag, again[0]))
        if name.endswith('.wasm'):
            if fetch(base + name, {'Accept-Encoding': 'br'})[1].get('content-type') != 'application/wasm':
                fail('the program is not sent as application/wasm')
    status, headers, _ = fetch(base, {'Accept-Encoding': 'br'})
    if status != 200 or 'no-cache' not in headers.get('cache-control', ''):
        fail('the folder\'s address is not the page, briefly cached: %d %r' % (status, headers))
    print('hosting: %d files, all but the icons with .br and .gz, sent compressed with ETags; %d named by their '
          'contents' % (len(plain), len(hashed)))


def check_loading_bar(run):
    """The loading bar counts the bytes of the program and the data set to their sum."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html')
    if not wait_for(driver, 'return humppa.ready !== null', 30, 'the page loads'):
        return
    loaded = driver.execute_script('return humppa.loaded')
    total = sum(os.path.getsize(os.path.join(PAGE, published(n))) for n in ('humppa.js', 'humppa.wasm', 'humppa.data'))
    said = driver.find_element(By.ID, 'loaded').get_attribute('textContent')
    bar = driver.find_element(By.ID, 'loading')
    if loaded != {'bytes': total, 'total': total} or not re.fullmatch(r'Downloading: [\d.]+ of [\d.]+ MB \(100 %\)', said) \
            or bar.get_attribute('aria-valuenow') != '100' or bar.is_displayed():
        fail('the loading bar counted %r of %d bytes, said %r, %s at the end' % (
            loaded, total, said, 'shown' if bar.is_displayed() else 'hidden'))
    print('loading bar: %s' % said)


def check_offline(run):
    """Served from a folder below the root of its host, the page can be installed, and after its
    first visit it plays with the host gone."""
    driver = run.browser()
    with tempfile.TemporaryDirectory() as root:
        os.symlink(os.path.abspath(PAGE), os.path.join(root, 'humppa'))
        server = chromium.serve(root)
        address = 'http://127.0.0.1:%d/humppa/' % server.server_address[1]
        try:
            driver.get(address + '?clock=virtual&speed=1')
            if not wait_for(driver, 'return humppa.offline === "ready" && navigator.serviceWorker.controller !== null',
                            30, 'the service worker keeps the page'):
                return
            errors = driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}).get('installabilityErrors')
            if errors:
                fail('the page cannot be installed: %r' % errors)
            server.offline = True
            if fetch_fails(address):
                driver.get(address + 'index.html?clock=virtual&speed=1&t=50')
                if wait_for(driver, 'return window.humppa && humppa.trace.includes("seek 1200") && humppa.tick() > 1224',
                            30, 'offline, the page plays from the moment asked'):
                    if driver.execute_script('return humppa.error'):
                        fail('offline the page says: %s' % driver.execute_script('return humppa.error'))
                # In real time, with its worklet: the sound plays offline too.
                driver.get(address)
                if wait_for(driver, 'return window.humppa && humppa.ready !== null', 30, 'offline, the real-time page loads'):
                    driver.find_element(By.ID, 'start').click()
                    if wait_for(driver, 'return humppa.trace.some(l => l.startsWith("wait 30 "))', 30,
                                'offline, the real-time page plays') and driver.execute_script('return humppa.sound') is not True:
                        fail('offline the page plays without its sound: %s' % driver.find_element(By.ID, 'message').text)
        finally:
            server.shutdown()
            server.server_close()
    print('offline: installable from a folder of its host, and played again with the host gone')


def fetch_fails(address):
    try:
        urllib.request.urlopen(address, timeout=5)
    except OSError:
        return True
    fail('the host set offline still answers')
    return False


# ---- the page embedded in another site's page ----
HOST_PAGE = '''<!doctype html><html lang="en"><head><meta charset="utf-8"><title>a host</title></head><body>
<button id="play" onclick="send('live', {humppa: 'play'})">Play the show</button>
<iframe id="allowed" src="%(page)s?clock=virtual&amp;speed=1" allow="fullscreen; autoplay" width="640" height="560"></iframe>
<iframe id="bare" src="%(page)s?clock=virtual&amp;speed=1&amp;t=104"></iframe>
<iframe id="wrong" src="%(page)s?clock=virtual&amp;speed=-1"></iframe>
<iframe id="live" src="%(page)s" allow="fullscreen; autoplay"></iframe>
<script>
  window.heard = [];
  const frames = ['allowed', 'bare', 'wrong', 'live'];
  addEventListener('message', (e) => {
    const from = frames.find((id) => document.getElementById(id).contentWindow === e.source);
    if (e.data && e.data.humppa) heard.push(Object.assign({from: from}, e.data));
  });
  function send(id, message) { document.getElementById(id).contentWindow.postMessage(message, '*'); }
</script></body></html>'''


def heard(driver, condition):
    return 'return heard.some((m) => %s)' % condition


def in_frame(driver, frame, script):
    driver.switch_to.frame(driver.find_element(By.ID, frame))
    try:
        return driver.execute_script(script)
    finally:
        driver.switch_to.default_content()


def check_embedded(run):
    """In a frame of a page of another origin, the page does what that page's messages ask and
    tells it what happens; where the frame does not allow full screen, it has no such button."""
    driver, base = run.browser(), run.base
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'host.html'), 'w') as f:
            f.write(HOST_PAGE % {'page': base + 'index.html'})
        server = chromium.serve(folder)
        try:
            driver.get('http://127.0.0.1:%d/host.html' % server.server_address[1])
            steps = [
                ('the page says it is ready and plays', None, heard(driver, 'm.from === "allowed" && m.humppa === "ready"') +
                 ' && ' + heard(driver, 'm.from === "allowed" && m.humppa === "playing"').replace('return ', '')),
                ('the time every second', None, heard(driver, 'm.from === "allowed" && m.humppa === "time" && m.seconds >= 1 '
                                                      '&& Math.abs(m.length - 2511 / 24) < 1e-9')),
                ('a pause is told', {'humppa': 'pause'}, heard(driver, 'm.from === "allowed" && m.humppa === "paused"')),
                ('a seek to 50 s', {'humppa': 'seek', 'seconds': 50}, None),
                ('play on', {'humppa': 'play'}, 'return heard.filter((m) => m.from === "allowed" && m.humppa === "playing")'
                                                '.length >= 2'),
                ('the time after the seek', None, heard(driver, 'm.from === "allowed" && m.humppa === "time" && '
                                                        'm.seconds >= 50 && m.seconds < 60')),
                ('a volume', {'humppa': 'volume', 'volume': 0.25}, None),
                ('mute', {'humppa': 'mute', 'muted': True}, None),
                ('a message the page does not take', {'humppa': 'dance'},
                 heard(driver, 'm.from === "allowed" && m.humppa === "error" && /dance/.test(m.message)')),
            ]
            for what, message, condition in steps:
                if message is not None:
                    driver.execute_script('send("allowed", %s)' % json.dumps(message))
                if condition and not wait_for(driver, condition, 30, 'embedded: ' + what):
                    return
            frame = in_frame(driver, 'allowed', 'return [humppa.trace.includes("seek 1200"), '
                             'document.getElementById("volume").value, '
                             'document.getElementById("mute").getAttribute("aria-label"), '
                             '!document.getElementById("fullscreen").hidden]')
            if frame != [True, '25', 'Unmute', True]:
                fail('embedded: after the seek, the volume and mute the frame has (seeked, volume, mute button, '
                     'full screen button) %r' % frame)
            # The end: a frame started at 104 s, given its two last keys.
            if wait_for(driver, heard(driver, 'm.from === "bare" && m.humppa === "playing"'), 30, 'embedded: a second frame plays'):
                in_frame(driver, 'bare', 'humppa.giveKeys = setInterval(() => Module._humppa_player_key(0x3920), 300)')
                wait_for(driver, heard(driver, 'm.from === "bare" && m.humppa === "ended"'), 30, 'embedded: the end is told')
                if in_frame(driver, 'bare', 'return !document.getElementById("fullscreen").hidden'):
                    fail('embedded: a frame without allow="fullscreen" shows the full-screen button')
            wait_for(driver, heard(driver, 'm.from === "wrong" && m.humppa === "error" && /bad speed/.test(m.message)'), 30,
                     'embedded: a bad address is told as an error')
            # Real time: play asked by the host instead of a click in the frame. Sound needs a
            # gesture: before any the page says so and waits; after a click on the host's page
            # (its own play button, say), which the frame's allow="autoplay" lets count, it plays.
            if wait_for(driver, heard(driver, 'm.from === "live" && m.humppa === "ready"'), 30, 'embedded: the live frame loads'):
                driver.execute_script('send("live", {humppa: "play"})')
                wait_for(driver, heard(driver, 'm.from === "live" && m.humppa === "error" && /click or tap/.test(m.message)'),
                         30, 'embedded: asked to play before any gesture, the frame says it needs one')
                if in_frame(driver, 'live', 'return humppa.started !== null || document.getElementById("start").disabled'):
                    fail('embedded: refused its sound, the frame did not wait for a click')
                driver.execute_script('heard = []')
                driver.find_element(By.ID, 'play').click()
                wait_for(driver, heard(driver, 'm.from === "live" && m.humppa === "playing"') + ' || ' +
                         heard(driver, 'm.from === "live" && m.humppa === "error"').replace('return ', ''), 30,
                         'embedded: the live frame plays when asked')
                said = driver.execute_script('return heard.filter((m) => m.from === "live" && m.humppa === "error")')
                if said:
                    fail('embedded: asked to play, the live frame says %r' % said)
        finally:
            server.shutdown()
    print('embedded: pause, seek, play, volume, mute and a wrong message; ready, playing, paused, time, ended '
          'and error told to the host')


def check_seeks_keep_memory(run):
    """Seeks cost no memory of their own: after a first seek to the end (every keyframe of the
    show is there then), a thousand seeks, paused, leave the program's heap (the bytes its
    allocator has given out) within 1 MB of where ten did."""
    driver, base = run.browser(), run.base
    driver.get(base + 'index.html?clock=virtual&speed=1')
    if not wait_for(driver, 'return humppa.firstFrame !== null', 30, 'the first frame'):
        return
    click_control(driver, 'play')
    driver.set_script_timeout(300)
    marks = driver.execute_async_script('''
        const done = arguments[arguments.length - 1];
        const memory = () => ({heap: Module._humppa_page_heap(), wasm: Module.HEAPU8.length,
                               js: performance.memory ? performance.memory.usedJSHeapSize : null});
        let seeks = 0, pick = 1;
        const marks = {};
        const next = () => {
          if (seeks === 10) marks.ten = memory();
          if (seeks === 1000) { marks.all = memory(); return done(marks); }
          pick = pick * 48271 % 2147483647;
          // First the end and the tunnel (the shared pictures' first return keeps a copy of
          // them for good, 0.9 MB, which is no seek's own), then every scene, back and forth;
          // the tenth and the last to the same moment, so that the show holds the same pictures.
          const fixed = {0: 2500, 1: 27, 9: 1100, 999: 1100};
          seek(seeks in fixed ? fixed[seeks] : pick % 2500);
          seeks++;
          const taken = () => humppa.seeks[humppa.seeks.length - 1].done !== null ? next() : setTimeout(taken, 0);
          taken();
        };
        next();''')
    grown = marks['all']['heap'] - marks['ten']['heap']
    if grown > 1 << 20:
        fail('1000 seeks left the heap %d bytes above where 10 did (%r)' % (grown, marks))
    print('memory: after 10 seeks heap %d bytes (wasm memory %d), after 1000 heap %d (wasm memory %d); '
          'JS heap %s then %s' % (marks['ten']['heap'], marks['ten']['wasm'], marks['all']['heap'], marks['all']['wasm'],
                                  marks['ten']['js'], marks['all']['js']))


def cases():
    """The cases' names in the order of this file: each function check_NAME is the case NAME
    (tests/CMakeLists.txt reads them so, one CTest test web_page.NAME a case)."""
    return [name[len('check_'):] for name, value in globals().items() if name.startswith('check_') and callable(value)]


def main():
    global PAGE, RUNNER, DATA, GOLDEN, TRACE
    if sys.argv[1:] == ['--list']:
        print('\n'.join(cases()))
        return 0
    if len(sys.argv) < 6:
        print('usage: web_page.py PAGE_DIR RUNNER DATA_DIR GOLDEN_TABLE TRACE [--prepare | CASE...]', file=sys.stderr)
        return 2
    PAGE, RUNNER, DATA, GOLDEN, TRACE = sys.argv[1:6]
    chosen = sys.argv[6:]
    if chosen == ['--prepare']:
        keep_runner_trace()
        return 0
    for name in chosen:
        if name not in cases():
            print('web_page.py: no case %s (--list names them)' % name, file=sys.stderr)
            return 2
    for name in chosen or cases():
        run = Run(name)
        try:
            globals()['check_' + name](run)
        finally:
            run.close()
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
