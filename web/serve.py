#!/usr/bin/env python3
"""Serves a folder on one address, as a static host would: every file with its type, the .wasm
as application/wasm (without which a browser compiles it only after the whole download), and
nothing cached by the browser, so that each reload asks for the files (the service worker decides
what is kept). For scripts/serve-web and the browser tests; a real host needs only the types."""
import argparse
import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".svg": "image/svg+xml"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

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
