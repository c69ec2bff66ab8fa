"""Serves the published page as a host should (README, "In a web page"): imported by serve.py
and by the page's tests (chromium.py).

A file goes out as its FILE.br or FILE.gz beside it when the browser takes that encoding
(Content-Encoding, Vary: Accept-Encoding); with an ETag of what is sent, answered 304 when the
browser has it; Cache-Control for a year, immutable, for a name that carries its contents' hash
(humppa.0123456789ab.wasm), and no-cache (always asked again, by its ETag) for index.html,
sw.js and the manifest, which name the rest."""
import email.utils
import hashlib
import http.server
import os
import re
import urllib.parse

HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z0-9]+$')  # the names publish.py gives: NAME.HASH.EXTENSION
YEAR = 'public, max-age=31536000, immutable'
TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
         '.webmanifest': 'application/manifest+json', '.html': 'text/html; charset=utf-8', '.png': 'image/png'}


def encodings(header):
    """The codings an Accept-Encoding header takes (q above 0)."""
    taken = set()
    for part in (header or '').split(','):
        fields = [f.strip() for f in part.split(';')]
        q = next((f[2:] for f in fields[1:] if f.startswith('q=')), '1')
        try:
            if fields[0] and float(q) > 0:
                taken.add(fields[0].lower())
        except ValueError:
            continue
    return taken


class PageHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'  # one connection for all the page's files
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    tags = {}  # (path, size, mtime): ETag

    def log_message(self, *args):
        pass

    def handle(self):
        # A browser that leaves in the middle of a download (a reload, a closed tab) is no fault.
        try:
            super().handle()
        except (ConnectionResetError, BrokenPipeError):
            pass

    def etag(self, path, stat):
        key = (path, stat.st_size, stat.st_mtime_ns)
        if key not in self.tags:
            digest = hashlib.sha256()
            with open(path, 'rb') as f:
                for block in iter(lambda: f.read(1 << 16), b''):
                    digest.update(block)
            self.tags[key] = '"%s"' % digest.hexdigest()[:20]
        return self.tags[key]

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not urllib.parse.urlsplit(self.path).path.endswith('/'):
                parts = urllib.parse.urlsplit(self.path)
                self.send_response(301)
                self.send_header('Location', urllib.parse.urlunsplit(parts._replace(path=parts.path + '/')))
                self.send_header('Content-Length', '0')
                self.end_headers()
                return None
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'File not found')
            return None
        sent, coding = path, None
        taken = encodings(self.headers.get('Accept-Encoding'))
        for name, suffix in (('br', '.br'), ('gzip', '.gz')):
            if name in taken and not path.endswith(('.br', '.gz')) and os.path.isfile(path + suffix):
                sent, coding = path + suffix, name
                break
        try:
            f = open(sent, 'rb')
        except OSError:
            self.send_error(404, 'File not found')
            return None
        stat = os.fstat(f.fileno())
        tag = self.etag(sent, stat)
        cache = YEAR if HASHED.search(os.path.basename(path)) else 'no-cache'
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            f.close()
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', cache)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('ETag', tag)
        self.send_header('Cache-Control', cache)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        return f
