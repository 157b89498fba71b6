#!/usr/bin/env python3
"""Serves a folder on one address, as a static host would: every file with its type, the .wasm
as application/wasm (without which a browser compiles it only after the whole download), text
compressed with gzip when the request accepts it (the build's name.gz beside the file where there
is one, else compressed here), and nothing cached by the browser without asking, so that each
reload asks for the files (the service worker decides what is kept). For scripts/serve-web and the
browser tests; a real host needs only the types and its compression turned on."""
import argparse
import email.utils
import functools
import gzip
import hashlib
import http.server
import os
import sys
import threading

# What a host compresses: text, and the core, which shrinks to a third.
COMPRESSIBLE = {".html", ".css", ".js", ".svg", ".webmanifest", ".wasm", ".json", ".txt"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".svg": "image/svg+xml"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the base class redirects to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        with open(path, "rb") as f:
            body = f.read()
        # A validator from the content, as a host's from size and time: one that a file changed
        # within the same second as its predecessor still changes (a time alone would not).
        tag = '"' + hashlib.sha256(body).hexdigest()[:32] + '"'
        modified = email.utils.formatdate(os.stat(path).st_mtime, usegmt=True)
        accepts = any(part.split(";")[0].strip() == "gzip"
                      for part in self.headers.get("Accept-Encoding", "").split(","))
        compressed = accepts and os.path.splitext(path)[1] in COMPRESSIBLE
        if compressed:
            tag = tag[:-1] + '-gzip"'
        matches = self.headers.get("If-None-Match")
        if (tag in (matches or "").split(", ")) if matches is not None else \
                self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        if compressed:
            if os.path.isfile(path + ".gz"):
                with open(path + ".gz", "rb") as f:
                    body = f.read()
            else:
                body = gzip.compress(body, 6)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _Body(body)

    def copyfile(self, source, outputfile):
        if isinstance(source, _Body):
            outputfile.write(source.data)
        else:
            super().copyfile(source, outputfile)

    def log_message(self, format, *args):
        pass

    def log_request(self, code="-", size="-"):
        # With --log, each path served and its status, one a line on standard error (what a
        # benchmark counts).
        # The server answers each request on its own thread: one whole line at a time, or two
        # requests' lines run into each other.
        if self.server.log_paths:
            with self.server.log_lock:
                sys.stderr.write(f"{self.path} {code.value if hasattr(code, 'value') else code}\n")
                sys.stderr.flush()


class _Body:
    """A response's bytes, in place of the open file the base class hands on."""

    def __init__(self, data):
        self.data = data

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--log", action="store_true", help="print each path served on standard error")
    parser.add_argument("folder")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer((args.bind, args.port),
                                             functools.partial(Handler, directory=args.folder))
    server.log_paths = args.log
    server.log_lock = threading.Lock()
    server.serve_forever()


if __name__ == "__main__":
    main()
