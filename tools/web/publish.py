"""Makes the folder to upload: python3 tools/web/publish.py PROGRAM_DIR SOURCE_DIR PAGE_DIR.

PROGRAM_DIR holds what the page's link made (humppa.js, humppa.wasm, humppa.data), SOURCE_DIR
the page's own files (index.html, audio.js, sw.js). PAGE_DIR gets, and holds nothing else:
- the program, the data set, the worklet and the icons under names that carry their contents'
  hash (humppa.0123456789ab.wasm), so that a host may let browsers keep them for a year;
- index.html naming them, with their sizes for its loading bar; sw.js, the service worker,
  listing them for the offline copy; manifest.webmanifest, for installing the page; these three
  keep their names and are to be cached briefly (they name the rest);
- beside every file but the PNG icons (compressed already), FILE.br and FILE.gz, compressed
  once at their best so that a server sends them as they are.
Run by the web build (app/CMakeLists.txt) after the page's link."""
import gzip
import hashlib
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True  # the shared module leaves no __pycache__ in the source
from hosting import HASHED  # noqa: E402  the names' pattern, which the server knows too


def fail(text):
    sys.exit('publish.py: ' + text)


def hashed_name(name, data):
    stem, extension = name.rsplit('.', 1)
    return '%s.%s.%s' % (stem, hashlib.sha256(data).hexdigest()[:12], extension)


def png(size, pixel):
    """A PNG of size x size pixels, pixel(x, y) giving (r, g, b)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b''))


def icon(size):
    """The show's tunnel seen down its length: square rings that shrink toward the middle,
    amber to dark, as the text-mode tunnel draws it; a full-bleed square, so that a launcher's
    mask may round it."""
    middle = (size - 1) / 2

    def pixel(x, y):
        d = max(abs(x - middle), abs(y - middle)) / (size / 2)
        if d < 0.06:
            return (0, 0, 0)
        ring = math.log(d) / math.log(0.72)  # 0 at the edge, one a ring inward
        light = max(0.0, 1 - ring / 7) if int(ring) % 2 == 0 else 0.12 * max(0.0, 1 - ring / 7)
        return (int(204 * light), int(153 * light), int(51 * light))
    return png(size, pixel)


def replace_line(text, name, value, where):
    """The source's line `const NAME = {...};` with the value given."""
    pattern = re.compile(r'^(\s*const %s = )\{.*\};$' % name, re.M)
    if len(pattern.findall(text)) != 1:
        fail('%s has no single line "const %s = {...};" to fill in' % (where, name))
    return pattern.sub(lambda m: m.group(1) + json.dumps(value) + ';', text)


def main():
    if len(sys.argv) != 4:
        fail('usage: publish.py PROGRAM_DIR SOURCE_DIR PAGE_DIR')
    program, source, page = sys.argv[1:4]
    if not shutil.which('brotli'):
        fail('brotli is missing (Debian package brotli)')
    files = {}  # published name: contents
    named = {}  # the file's own name: its published one and size
    for folder, name in [(program, 'humppa.js'), (program, 'humppa.wasm'), (program, 'humppa.data'),
                         (source, 'audio.js')]:
        try:
            with open(os.path.join(folder, name), 'rb') as f:
                data = f.read()
        except OSError as e:
            fail('%s: %s' % (os.path.join(folder, name), e.strerror))
        published = hashed_name(name, data)
        files[published] = data
        named[name] = {'url': published, 'size': len(data)}
    icons = []
    for size in (192, 512):
        data = icon(size)
        published = hashed_name('icon-%d.png' % size, data)
        files[published] = data
        icons.append({'src': published, 'sizes': '%dx%d' % (size, size), 'type': 'image/png', 'purpose': 'any maskable'})
    named['icon.png'] = {'url': icons[0]['src'], 'size': len(files[icons[0]['src']])}

    with open(os.path.join(source, 'index.html'), encoding='utf-8') as f:
        index = replace_line(f.read(), 'FILES', named, 'index.html')
    files['index.html'] = index.encode()
    manifest = {
        'name': 'humppa: a 1990s demo with its music', 'short_name': 'humppa',
        'description': 'A 105-second DOS demo of a text-mode tunnel and seven picture scenes, locked to a tracker '
                       'module, re-created in C++ and played in WebAssembly.',
        'start_url': './', 'scope': './', 'display': 'standalone', 'orientation': 'any',
        'background_color': '#000000', 'theme_color': '#000000', 'icons': icons}
    files['manifest.webmanifest'] = (json.dumps(manifest, indent=1) + '\n').encode()
    kept = sorted(name for name in files if HASHED.search(name)) + ['manifest.webmanifest']
    version = hashlib.sha256(b''.join(files[name] for name in sorted(files))).hexdigest()[:12]
    with open(os.path.join(source, 'sw.js'), encoding='utf-8') as f:
        worker = replace_line(f.read(), 'PAGE', {'version': version, 'files': kept}, 'sw.js')
    files['sw.js'] = worker.encode()

    # A fresh folder: what an earlier publication named differently goes.
    os.makedirs(page, exist_ok=True)
    for name in os.listdir(page):
        path = os.path.join(page, name)
        if os.path.isfile(path) or os.path.islink(path):
            os.remove(path)
    brotlis = []
    for name, data in files.items():
        path = os.path.join(page, name)
        with open(path, 'wb') as f:
            f.write(data)
        if name.endswith('.png'):
            continue
        with open(path + '.gz', 'wb') as f:
            f.write(gzip.compress(data, 9, mtime=0))
        brotlis.append(subprocess.Popen(['brotli', '--best', '--force', '--output=' + path + '.br', path]))
    if any(p.wait() != 0 for p in brotlis):
        fail('brotli failed')
    total = sum(len(d) for d in files.values())
    print('publish.py: %d files in %s (%d bytes, %d with brotli)' % (
        len(files), page, total, sum(os.path.getsize(os.path.join(page, n + '.br')) if os.path.exists(
            os.path.join(page, n + '.br')) else len(files[n]) for n in files)))


if __name__ == '__main__':
    main()
