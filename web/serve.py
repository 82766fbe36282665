#!/usr/bin/python3
"""Serves the built site on 127.0.0.1 (./setup.sh serve): serve.py SITE [PORT]

What compresses well (pages, scripts, WebAssembly, the data pack) goes out
gzipped to a browser that accepts it. The site needs no special headers:
any static host serves it as well."""
import functools
import gzip
import http.server
import os
import sys
import threading

COMPRESSED = (".html", ".css", ".js", ".wasm", ".data", ".txt", ".webmanifest")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})
    # (path, mtime, size) -> gzipped bytes: each file is compressed once.
    _gzipped = {}
    _lock = threading.Lock()

    def send_head(self):
        path = self.translate_path(self.path)
        if (not path.endswith(COMPRESSED) or not os.path.isfile(path)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        with self._lock:
            body = self._gzipped.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 9)
            with self._lock:
                self._gzipped[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(st.st_mtime)))
        self.end_headers()
        return _Body(body)


class _Body:
    """What send_head returns: a file-like body for copyfile."""

    def __init__(self, data):
        self.data = data

    def read(self, n=-1):
        data, self.data = (self.data, b"") if n < 0 else (self.data[:n], self.data[n:])
        return data

    def close(self):
        pass


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(Handler, directory=site))
    print("The disk in the browser: http://127.0.0.1:%d/  (Ctrl+C stops)" %
          server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
