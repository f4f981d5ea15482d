#!/usr/bin/env python3
"""Serves the browser build on this machine, as a web server should: the precompressed copies that
scripts/web-dist.js writes (.br, else .gz) to browsers that take them, with Content-Encoding and Vary,
the right types (application/wasm for streamed compilation), and cache headers: every response
carries an ETag and asks the browser to check it again (Cache-Control: no-cache), so a new build is
seen at once while an unchanged file costs a 304; the offline worker (sw.js) keeps the files itself.

    scripts/web_server.py [--port 8080] [--bind 127.0.0.1] [DIR]       DIR: build/web
"""

import argparse
import email.utils
import functools
import hashlib
import http.server
import os
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


def accepted(header):
    """Codings the Accept-Encoding header allows (q=0 excludes one)."""
    out = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            out.add(fields[0].lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "velkoris-web"
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, directory, quiet=False, **kwargs):
        self.directory = os.path.realpath(directory)
        self.quiet = quiet
        super().__init__(*args, **kwargs)

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def resolve(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if any(p == ".." or p.startswith(".") or "\\" in p for p in parts):
            return None
        full = os.path.realpath(os.path.join(self.directory, *parts))
        if not full.startswith(self.directory + os.sep) or not os.path.isfile(full):
            return None
        return full

    def respond(self, body):
        full = self.resolve()
        if full is None:
            self.send_error(404, "not found")
            return
        ext = os.path.splitext(full)[1]
        if ext in (".br", ".gz"):
            self.send_error(404, "not found")  # the compressed copies are sent in place of their files
            return
        sent, coding = full, None
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for suffix, name in ENCODINGS:
            if name in allowed and os.path.isfile(full + suffix):
                sent, coding = full + suffix, name
                break
        st = os.stat(sent)
        tag = '"%s"' % hashlib.sha1(("%s:%d:%d" % (sent, st.st_size, st.st_mtime_ns)).encode()).hexdigest()[:20]
        headers = {
            "Content-Type": TYPES.get(ext, "application/octet-stream"),
            "Cache-Control": "no-cache",
            "ETag": tag,
            "Last-Modified": email.utils.formatdate(st.st_mtime, usegmt=True),
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        if coding:
            headers["Content-Encoding"] = coding
        if ext == ".js" and os.path.basename(full) == "sw.js":
            headers["Service-Worker-Allowed"] = "/"
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k in ("ETag", "Cache-Control", "Vary"):
                self.send_header(k, headers[k])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)


def start(directory, port=0, bind="127.0.0.1", quiet=True):
    """A server in a thread of this process (tests, benchmarks): returns it; .shutdown() stops it."""
    handler = functools.partial(Handler, directory=directory, quiet=quiet)
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("directory", nargs="?", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        print("web_server.py: %s has no index.html (scripts/build-web.sh builds it)" % args.directory,
              file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=args.directory)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
