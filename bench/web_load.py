#!/usr/bin/env python3
"""How heavy and how quick the browser build is, beside the floor page (build/web-floor: the same page
with a program that only clears the canvas each frame).

Download size: each file raw, gzip -9 and brotli (the .br copies the server sends), and what a first
visit transfers. Start-up: headless Chromium on an emulated phone (360 x 640 at ratio 2, cache off)
opens the page --runs times; first frame and menu are milliseconds after the navigation started, as the
page records them. Frame rate: animation frames per second over --seconds of a race (the bot playing,
from "GO!") and of the floor page, at 360 x 640 @2 and 390 x 844 @3 (the page's own backing store: ratio
up to 2, at most a 2x phone's pixels), and at @3 with only a cap of 2 and with none (3, as before).

    bench/web_load.py [--web build/web] [--floor build/web-floor] [--runs 5] [--seconds 5] [--repeat 3]
                      [--json FILE]
"""

import argparse
import gzip
import json
import os
import statistics
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import cdp  # noqa: E402
import web_server  # noqa: E402

FIRST_VISIT = ("index.html", "velkoris.js", "velkoris.wasm", "velkoris.data", "manifest.webmanifest", "icon-192.png",
               "sw.js")
SCREENS = [  # (label, width, height, ratio, cap or None for the page's own)
    ("360x640@2", 360, 640, 2, None),
    ("390x844@3", 390, 844, 3, None),
    ("390x844@3 cap 2", 390, 844, 3, 2),
    ("390x844@3 cap 3", 390, 844, 3, 3),
]
COUNT_FRAMES = ("new Promise(ok => { let n = 0, t0 = 0; const f = t => { if (!t0) t0 = t; else n++;"
                " if (t - t0 < %d) requestAnimationFrame(f); else ok(n * 1000 / (t - t0)); };"
                " requestAnimationFrame(f); })")


def sizes(web):
    out = {}
    for name in FIRST_VISIT:
        path = os.path.join(web, name)
        if not os.path.exists(path):
            continue
        data = open(path, "rb").read()
        br = os.path.getsize(path + ".br") if os.path.exists(path + ".br") else len(data)
        out[name] = {"raw": len(data), "gzip": len(gzip.compress(data, 9)), "brotli": br}
    out["total"] = {k: sum(v[k] for v in out.values()) for k in ("raw", "gzip", "brotli")}
    return out


def load_times(web, runs):
    server = web_server.start(web)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    first, menu = [], []
    browser = cdp.Browser(360, 640, 2)
    try:
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.call("Network.setBypassServiceWorker", {"bypass": True})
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


# The race is timed from the bot's "GO!", read off the game's event lines on the console.
GO_WATCH = """
window.velkorisTest = {go: false};
const log = console.log.bind(console);
console.log = function (line) {
  if (typeof line === "string" && line.indexOf('"countdown"') >= 0 && line.indexOf('GO!') >= 0) window.velkorisTest.go = true;
  return log.apply(console, arguments);
};
"""


def frame_rate(web, query, w, h, ratio, cap, seconds, race):
    server = web_server.start(web)
    browser = cdp.Browser(w, h, ratio, mobile=True)
    try:
        if race:
            browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": GO_WATCH})
        if cap is not None:
            browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": "window.velkorisMaxPixelRatio = %s;" % cap})
        browser.navigate("http://127.0.0.1:%d/%s" % (server.server_address[1], query))
        browser.wait_for("window.velkorisTimes && window.velkorisTimes['menu'] !== undefined", 90, "the menu")
        if race:
            browser.wait_for("window.velkorisTest.go", 120, "the race's GO!")
        else:
            browser.pump(1.0)
        fps = browser.evaluate(COUNT_FRAMES % int(seconds * 1000), timeout=seconds + 30)
        pixels = browser.evaluate("canvas.width * canvas.height")
        return {"fps": round(fps, 1), "pixels": pixels}
    finally:
        browser.close()
        server.shutdown()


def frame_rates(web, floor, seconds, repeat):
    """Each screen --repeat times, the screens taking turns, so a busy moment of the machine is spread
    over all of them; the median of the runs."""
    runs = {label: {"race": [], "floor": []} for label, *_ in SCREENS}
    for _ in range(repeat):
        for label, w, h, ratio, cap in SCREENS:
            runs[label]["race"].append(frame_rate(web, "?autoplay&log-events=-", w, h, ratio, cap, seconds, race=True))
            if os.path.exists(os.path.join(floor, "velkoris.wasm")):
                runs[label]["floor"].append(frame_rate(floor, "", w, h, ratio, cap, seconds, race=False))
    out = {}
    for label, row in runs.items():
        out[label] = {}
        for kind, values in row.items():
            if values:
                out[label][kind] = {"fps": statistics.median(v["fps"] for v in values),
                                    "runs": [v["fps"] for v in values], "pixels": values[0]["pixels"]}
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--floor", default=os.path.join(ROOT, "build", "web-floor"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--repeat", type=int, default=3, help="runs of each frame rate (median)")
    parser.add_argument("--json", default=None)
    args = parser.parse_args()
    s = sizes(args.web)
    t = load_times(args.web, args.runs)
    floor_t = load_times(args.floor, args.runs) if os.path.exists(os.path.join(args.floor, "velkoris.wasm")) else None
    f = frame_rates(args.web, args.floor, args.seconds, args.repeat)
    print("%-22s %9s %9s %9s" % ("file", "raw", "gzip", "brotli"))
    for name, v in s.items():
        print("%-22s %9d %9d %9d" % (name, v["raw"], v["gzip"], v["brotli"]))
    for key in ("first_frame_ms", "menu_ms"):
        values = t[key]
        line = "%-14s median %6.0f ms  (min %.0f, max %.0f, %d runs)" % (
            key, statistics.median(values), min(values), max(values), len(values))
        if floor_t:
            line += "   floor %.0f ms" % statistics.median(floor_t[key])
        print(line)
    print("%-20s %-34s %s" % ("frames per second", "race (median; runs)", "floor"))
    for label, row in f.items():
        race = row["race"]
        fl = row.get("floor")
        print("%-20s %5.1f (%s) at %.2f Mpx   %s" % (
            label, race["fps"], ", ".join("%.1f" % v for v in race["runs"]), race["pixels"] / 1e6,
            "%.1f" % fl["fps"] if fl else "-"))
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"sizes": s, "times": t, "floor_times": floor_t, "frame_rates": f}, out, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
