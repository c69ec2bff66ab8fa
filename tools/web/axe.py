"""Runs axe-core's accessibility rules on the web page, by hand (figures for people, never a
test: axe-core comes from npm, which the project does not depend on).

Usage (Debian's python3, for selenium):
  npm install --prefix SCRATCH axe-core    # any folder outside the tree
  /usr/bin/python3 tools/web/axe.py SCRATCH/node_modules [WEB]   (WEB: default build-web)
Prints each rule the page breaks, with its impact and the elements, for the page waiting for
its click, the page playing, and both on a phone (360x740, touch); exit status 0."""
import json
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # the shared module leaves no __pycache__ in the source
from chromium import browser, serve, until  # noqa: E402

MODULES = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else sys.exit(__doc__)
PAGE = os.path.join(os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else 'build-web'), 'page')


def audit(driver, source, what):
    driver.execute_script(source)
    result = driver.execute_async_script(
        'const done = arguments[arguments.length - 1];'
        'axe.run(document).then((r) => done(JSON.stringify('
        '{version: axe.version, violations: r.violations, passes: r.passes.length, incomplete: r.incomplete.map((i) => i.id)})),'
        '(e) => done(JSON.stringify({error: String(e)})));')
    result = json.loads(result)
    if 'error' in result:
        raise SystemExit('axe.py: ' + result['error'])
    print('%s (axe-core %s): %d rules broken, %d passed, %d to check by hand%s' % (
        what, result['version'], len(result['violations']), result['passes'], len(result['incomplete']),
        (' (' + ', '.join(result['incomplete']) + ')') if result['incomplete'] else ''))
    for v in result['violations']:
        print('  %s (%s): %s' % (v['id'], v['impact'], v['help']))
        for node in v['nodes'][:5]:
            print('    %s' % ' '.join(node['target']))


def main():
    with open(os.path.join(MODULES, 'axe-core', 'axe.min.js'), encoding='utf-8') as f:
        source = f.read()
    server = serve(PAGE)
    base = 'http://127.0.0.1:%d/index.html' % server.server_address[1]
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        driver.set_script_timeout(120)
        try:
            for phone in (False, True):
                if phone:
                    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                        'width': 360, 'height': 740, 'deviceScaleFactor': 3, 'mobile': True})
                    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
                where = 'on a phone, ' if phone else ''
                driver.get(base)
                until(driver, 'return humppa.ready !== null', 60)
                audit(driver, source, where + 'waiting for its click')
                driver.get(base + '?clock=virtual&speed=1&t=55')
                until(driver, 'return humppa.tick() > 1330', 60)
                audit(driver, source, where + 'playing')
        finally:
            driver.quit()
            server.shutdown()


if __name__ == '__main__':
    main()
