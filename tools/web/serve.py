"""Serves the web page on localhost: python3 tools/web/serve.py PAGE_DIR [PORT].

The first free port from PORT (default 8000) on; prints the address to open, then serves
until Ctrl-C, as a host should (tools/web/hosting.py): the compressed files, their ETags and
how long each may be cached."""
import functools
import http.server
import sys

sys.dont_write_bytecode = True  # the shared module leaves no __pycache__ in the source
from hosting import PageHandler  # noqa: E402


def main():
    folder = sys.argv[1]
    first = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    for port in range(first, first + 50):
        try:
            server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(PageHandler, directory=folder))
            break
        except OSError:
            continue
    else:
        sys.exit('serve.py: no free port from %d to %d' % (first, first + 49))
    print('The show\'s page: http://localhost:%d/   (Ctrl-C stops the server)' % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
