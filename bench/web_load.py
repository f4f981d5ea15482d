#!/usr/bin/env python3
"""How heavy and how quick the browser build is.

Download size: velkoris.wasm, velkoris.js, velkoris.data and index.html, raw and gzip -9 (what a web
server sends compressed). Start-up: headless Chromium on an emulated phone (360 x 640 at ratio 2, cache
off) opens the page --runs times; first frame and menu are milliseconds after the navigation started, as
the page records them (the game's first rendered frame; the game scene up after the loading scene).

    bench/web_load.py [--web build/web] [--runs 5] [--json FILE]
"""

import argparse
import functools
import gzip
import http.server
import json
import os
import statistics
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import cdp  # noqa: E402


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def sizes(web):
    out = {}
    for name in ("velkoris.wasm", "velkoris.js", "velkoris.data", "index.html"):
        data = open(os.path.join(web, name), "rb").read()
        out[name] = {"raw": len(data), "gzip": len(gzip.compress(data, 9))}
    out["total"] = {k: sum(v[k] for v in out.values()) for k in ("raw", "gzip")}
    return out


def load_times(web, runs):
    handler = functools.partial(QuietHandler, directory=web)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    first, menu = [], []
    browser = cdp.Browser(360, 640, 2)
    try:
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", {"cacheDisabled": True})
        for _ in range(runs):
            browser.navigate("about:blank")
            browser.pump(0.2)
            browser.navigate(url)
            browser.wait_for("window.velkorisTimes && window.velkorisTimes['menu'] !== undefined", 90, "the menu")
            t = browser.evaluate("window.velkorisTimes")
            first.append(t["first-frame"])
            menu.append(t["menu"])
    finally:
        browser.close()
        server.shutdown()
    return {"first_frame_ms": first, "menu_ms": menu}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--json", default=None)
    args = parser.parse_args()
    s = sizes(args.web)
    t = load_times(args.web, args.runs)
    for name, v in s.items():
        print("%-14s %9d bytes  %9d gzip" % (name, v["raw"], v["gzip"]))
    for key in ("first_frame_ms", "menu_ms"):
        values = t[key]
        print("%-14s median %6.0f ms  (min %.0f, max %.0f, %d runs)" %
              (key, statistics.median(values), min(values), max(values), len(values)))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"sizes": s, "times": t}, f, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
