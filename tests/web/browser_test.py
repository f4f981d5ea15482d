#!/usr/bin/env python3
"""Plays the browser build in headless Chromium on an emulated phone.

Serves build/web on a free local port (scripts/web_server.py, as ./play.sh --web does), opens it at
360 x 640 CSS pixels with a pixel ratio of 2 and an Android user agent, waits for the menu, touches
through the DevTools protocol and checks what comes back: the pictures (a full-screen portrait canvas,
the menu's colours, the drawn road), the game's event lines, Web Audio unlocked by the first touch and
silenced while the tab is hidden, vibration pulses, and the save file in the page's storage across
reloads. Then, each in a browser of its own: sound after every real hide of the tab (another tab brought
to the front) and after a lost GL context, the address's keys, storage that fails, two tabs, the second
visit with the server stopped, the loading screen painted before the game's files are asked for, the
landscape hint and the installed start.

    tests/web/browser_test.py [--web DIR] [--shots DIR] [--desktop BIN]

--desktop BIN: also compare the first save with the one the desktop game writes (BIN --headless).
Exit code 0 when every check passed; the screenshots stay in --shots for a look.
"""

import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "scripts"))
import web_server  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ANDROID_UA = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/120.0 Mobile Safari/537.36")
CSS_W, CSS_H, DPR = 360, 640, 2
SETTINGS_BUTTON = (40, 30)  # CSS pixels: the gear at the menu's top left

# Recorders the page gets before any of its own scripts: vibration pulses and the tabs it opens.
RECORDERS = """
window.velkorisTest = {pulses: [], opened: [], sources: 0, wakeLocks: 0};
(function () {
  // Screen wake locks the page asks for.
  if (navigator.wakeLock) {
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = function (type) { window.velkorisTest.wakeLocks++; return request(type); };
  }
  // Voices that really start: every sound the game plays is a buffer source started on Web Audio.
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () { window.velkorisTest.sources++; return start.apply(this, arguments); };
  const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
  navigator.vibrate = function (p) { window.velkorisTest.pulses.push(p); return vibrate ? vibrate(p) : true; };
  const open = window.open.bind(window);
  window.open = function (url, target, features) {
    window.velkorisTest.opened.push({url: String(url), target: String(target)});
    return open(url, target, features);
  };
})();
"""


class Checks:
    def __init__(self):
        self.failed = []

    def check(self, ok, what):
        print(("  ok   " if ok else "  FAIL ") + what, flush=True)
        if not ok:
            self.failed.append(what)
        return ok


def serve(directory):
    return web_server.start(directory)


def events(browser):
    """The game's event lines (it runs with --log-events -, so they arrive on the console)."""
    out = []
    for line in browser.console_lines():
        if line.startswith("{") and '"event"' in line:
            try:
                out.append(json.loads(line))
            except ValueError:
                pass
    return out


def wait_event(browser, name, timeout, since=0, where=lambda e: True):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = [e for e in events(browser)[since:] if e["event"] == name and where(e)]
        if found:
            return found[0]
        browser.pump(0.2)
    return None


# --- pictures -----------------------------------------------------------------------------------
def colour_share(rows, test, step=4):
    hits = total = 0
    for y in range(0, len(rows), step):
        for x in range(0, len(rows[y]), step):
            total += 1
            hits += 1 if test(rows[y][x]) else 0
    return hits / max(1, total)


def region_change(a, b, box, step=3, threshold=40):
    """Share of sampled pixels inside box (x0, y0, x1, y1) that differ clearly between two pictures."""
    x0, y0, x1, y1 = box
    changed = total = 0
    for y in range(y0, y1, step):
        for x in range(x0, x1, step):
            pa, pb = a[y][x], b[y][x]
            total += 1
            if sum(abs(pa[i] - pb[i]) for i in range(3)) > threshold:
                changed += 1
    return changed / max(1, total)


def find_blob(rows, test, step=4):
    """Centre (x, y) of the pixels that pass test in the middle of the screen, or None when there are few."""
    xs, ys = [], []
    h = len(rows)
    for y in range(h // 4, h * 7 // 8, step):
        for x in range(0, len(rows[y]), step):
            if test(rows[y][x]):
                xs.append(x)
                ys.append(y)
    if len(xs) < 50:
        return None
    return sum(xs) / len(xs), sum(ys) / len(ys)


def distinct_colours(rows, step=8):
    return len({(p[0] // 32, p[1] // 32, p[2] // 32) for row in rows[::step] for p in row[::step]})


# --- the save file ------------------------------------------------------------------------------
def read_save(browser):
    code = ("(() => { try { const b = FS.readFile('/velkoris/data.dat');"
            " let s = ''; for (const x of b) s += String.fromCharCode(x); return btoa(s); }"
            " catch (e) { return null; } })()")
    value = browser.evaluate(code)
    return base64.b64decode(value) if value else None


def storage(browser):
    return browser.evaluate("Module.velkorisStorage ? Module.velkorisStorage.state : null") or {}


def write_save(browser, data):
    """Replaces data.dat as a save of the game would; the page's next frame hands it to storage."""
    saves = storage(browser).get("saves", 0)
    browser.evaluate(
        "(() => { const s = atob('%s'); const b = new Uint8Array(s.length);"
        " for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i);"
        " FS.writeFile('/velkoris/data.dat.tmp', b); FS.rename('/velkoris/data.dat.tmp', '/velkoris/data.dat');"
        " return true; })()" % base64.b64encode(data).decode())
    browser.wait_for("Module.velkorisStorage.state.saves > %d" % saves, 10, "the save handed to storage")


def settled(browser):
    browser.wait_for("Module.velkorisStorage && Module.velkorisStorage.state.saves > 0"
                     " && Module.velkorisStorage.state.idbPending === 0", 10, "the saves settling in storage")


def level_of(save):
    # The record ends with the level (32-bit), three flags and the end-of-message byte.
    return int.from_bytes(save[-8:-4], "little", signed=True)


def with_level(save, level):
    return save[:-8] + level.to_bytes(4, "little", signed=True) + save[-4:]


def desktop_save(binary):
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([binary, "--headless", "--frames", "120", "--data-dir", d], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        path = os.path.join(d, "data.dat")
        return open(path, "rb").read() if os.path.exists(path) else None


# --- the run ------------------------------------------------------------------------------------
def open_game(browser, url, c, label):
    start = time.monotonic()
    browser.navigate(url)
    try:
        browser.wait_for("window.velkorisTimes && window.velkorisTimes['menu'] !== undefined", 90,
                         "the menu (" + label + ")")
    except cdp.CdpError as e:
        c.check(False, str(e))
        return None
    times = browser.evaluate("JSON.stringify(window.velkorisTimes)")
    browser.pump(1.5)  # the menu's fade and popups settle
    return json.loads(times), time.monotonic() - start


def tap(browser, x, y):
    browser.touch("touchStart", x, y)
    browser.pump(0.15)
    browser.touch("touchEnd", x, y)


def drag(browser, points, pause=0.05):
    browser.touch("touchStart", *points[0])
    for p in points[1:]:
        browser.pump(pause)
        browser.touch("touchMove", *p)
    browser.pump(pause)
    browser.touch("touchEnd", *points[-1])


def run(args):
    c = Checks()
    shots = args.shots
    os.makedirs(shots, exist_ok=True)
    server = serve(args.web)
    url = "http://127.0.0.1:%d/?log-events=-" % server.server_address[1]
    browser = cdp.Browser(CSS_W, CSS_H, DPR, mobile=True, user_agent=ANDROID_UA)
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDERS})

        print("loading", flush=True)
        # A slow line (about 100 KB/s, so the 135 KB of fonts and courses take a few seconds beside the
        # wasm): the bar grows while the files arrive, then gives way to the game.
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions",
                     {"offline": False, "latency": 50, "downloadThroughput": 100000, "uploadThroughput": 100000})
        browser.navigate(url)
        widths = []
        for _ in range(4):
            browser.pump(0.5)
            widths.append(browser.evaluate("100 * parseFloat((/scaleX\\(([\\d.]+)\\)/.exec("
                                           "document.getElementById('fill').style.transform) || [0, 0])[1])"))
        browser.screenshot(os.path.join(shots, "web-loading.png"))
        c.check(widths[-1] > widths[0] and 0 < widths[-1] < 100, "the loading bar grows while the files arrive %s" % widths)
        browser.call("Network.emulateNetworkConditions",
                     {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        browser.wait_for("document.getElementById('loading').classList.contains('done')", 90, "the game's first frame")
        # Forget what that visit saved, so the next one is a first visit.
        browser.evaluate("indexedDB.databases().then(ds => Promise.all(ds.map(d => new Promise(ok => {"
                         " const r = indexedDB.deleteDatabase(d.name); r.onsuccess = r.onerror = r.onblocked = ok; }))))"
                         " .then(() => true)")

        print("menu", flush=True)
        opened = open_game(browser, url, c, "first visit")
        if opened is None:
            return c
        times, _ = opened
        print("  first frame %.0f ms, menu %.0f ms after navigation start" % (times["first-frame"], times["menu"]))
        menu_png = browser.screenshot(os.path.join(shots, "web-menu.png"))
        w, h, menu = png.read(menu_png)
        c.check((w, h) == (CSS_W * DPR, CSS_H * DPR), "the picture has the device's pixels (%dx%d)" % (w, h))
        size = browser.evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]")
        c.check(size == [CSS_W * DPR, CSS_H * DPR, CSS_W, CSS_H],
                "the canvas fills the portrait screen at ratio 2 (%s)" % size)
        corners = [menu[2][2], menu[2][w - 3], menu[h - 3][2], menu[h - 3][w - 3]]
        c.check(all(sum(p) > 30 for p in corners), "no black bars on a portrait phone %s" % corners)
        c.check(distinct_colours(menu) >= 8, "the menu is a picture, not a blank (%d colours)" % distinct_colours(menu))
        plate = colour_share(menu[int(h * 0.14):int(h * 0.30)], lambda p: min(p) > 215)
        light = colour_share(menu[h // 2:], lambda p: min(p) > 225)
        c.check(plate > 0.3, "the title's light plate across the top (%.0f%% of its band)" % (plate * 100))
        c.check(light > 0.002, "light menu text over the scene (%.1f%% of the lower half)" % (light * 100))
        c.check(browser.evaluate("document.scrollingElement.scrollHeight <= window.innerHeight"),
                "the page does not scroll")
        c.check(browser.evaluate("getComputedStyle(document.body).touchAction") == "none",
                "touches neither scroll nor zoom the page")
        first = events(browser)
        c.check(any(e["event"] == "scene_loaded" and e.get("index") == 1 for e in first),
                "the game scene loaded (scene_loaded 1)")
        pulses = browser.evaluate("window.velkorisTest.pulses")
        c.check(pulses == [], "no vibration before the first touch, which the browser would refuse %s" % pulses)

        audio = "(() => { const s = []; if (typeof AL !== 'undefined' && AL.contexts) for (const i in AL.contexts)" \
                " if (AL.contexts[i] && AL.contexts[i].audioCtx) s.push(AL.contexts[i].audioCtx.state); return s; })()"
        # Headless Chromium may let audio start on its own; a phone's browser holds it until the first touch.
        browser.evaluate("(() => { for (const i in AL.contexts) AL.contexts[i].audioCtx.suspend(); return true; })()")
        browser.pump(0.3)
        before = browser.evaluate(audio)
        c.check(before and all(s == "suspended" for s in before), "Web Audio held before the first touch %s" % before)

        # A phone may take the GL context away; the game draws again once the browser gives it back.
        browser.evaluate("(() => { window.velkorisLose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
                         " velkorisLose.loseContext(); return true; })()")
        browser.pump(1.0)
        _, _, lost = png.read(browser.screenshot(os.path.join(shots, "web-context-lost.png")))
        browser.evaluate("velkorisLose.restoreContext(); true")
        browser.pump(1.5)
        _, _, restored = png.read(browser.screenshot(os.path.join(shots, "web-context-restored.png")))
        back = 1.0 - region_change(menu, restored, (0, 0, w, h), step=6)
        c.check(distinct_colours(lost) <= 2 and back > 0.95,
                "after a lost GL context the menu is drawn again (%.0f%% as before)" % (back * 100))

        # The start-up save, before any touch: the same bytes as the desktop game writes at its start.
        settled(browser)
        first_save = read_save(browser)
        if args.desktop and first_save is not None:
            desk = desktop_save(args.desktop)
            c.check(desk == first_save, "the first save has the desktop's bytes (%d and %s bytes)" %
                    (len(first_save), len(desk) if desk else None))

        print("desktop window", flush=True)
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})
        browser.pump(1.0)
        desk_png = browser.screenshot(os.path.join(shots, "web-desktop.png"))
        dw, dh, desk = png.read(desk_png)
        box = browser.evaluate("[canvas.clientWidth, canvas.clientHeight, canvas.offsetLeft, canvas.width]")
        c.check(box == [405, 720, 437, 405], "a landscape window shows a 9:16 column in the middle %s" % box)
        bars = [desk[dh // 2][10], desk[dh // 2][dw - 10]]
        c.check(all(sum(p) < 30 for p in bars) and sum(desk[dh // 2][dw // 2]) > 30,
                "black bars left and right of the game %s" % bars)
        # A tall phone (19.5:9) at ratio 3: the whole screen, no bars.
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        browser.pump(1.0)
        _, th, tall = png.read(browser.screenshot(os.path.join(shots, "web-tall-phone.png")))
        box = browser.evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]")
        edges = [tall[5][5], tall[th - 5][5], tall[th // 2][5], tall[th // 2][len(tall[0]) - 5]]
        # The backing store has at most a 360 x 640 phone's pixels at ratio 2 (ratio 1.67 here).
        c.check(box[2:] == [390, 844] and abs(box[0] * box[1] - CSS_W * CSS_H * 4) < 2000 and
                abs(box[0] / box[1] - 390 / 844) < 0.002 and all(sum(p) > 30 for p in edges),
                "a tall phone at ratio 3 gets the whole screen, drawn with a 2x phone's pixels %s %s" % (box, edges))
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": CSS_W, "height": CSS_H, "deviceScaleFactor": DPR, "mobile": True})
        browser.pump(1.0)

        print("race", flush=True)
        since = len(events(browser))
        tap(browser, CSS_W / 2, CSS_H * 0.7)
        start = wait_event(browser, "level_start", 10, since)
        c.check(start is not None, "TAP TO START starts the level (level_start)")
        browser.pump(0.5)
        after = browser.evaluate(audio)
        c.check(after and all(s == "running" for s in after), "the first touch unlocked Web Audio %s" % after)
        browser.pump(1.0)
        race_before = browser.screenshot(os.path.join(shots, "web-race-start.png"))
        # Upward strokes move the draw point forward; each new press carries on from where it is.
        stroke = [(CSS_W / 2 + 30 * ((i % 6) - 3) / 3, CSS_H * 0.85 - i * CSS_H * 0.03) for i in range(20)]
        drawing = None
        done = None
        for n in range(16):
            browser.touch("touchStart", *stroke[0])
            for p in stroke[1:]:
                browser.pump(0.03)
                browser.touch("touchMove", *p)
            if n == 0:
                drawing = browser.screenshot(os.path.join(shots, "web-race-drawing.png"))
            browser.touch("touchEnd", *stroke[-1])
            done = [e for e in events(browser)[since:] if e["event"] in ("draw_done", "ink_out")]
            if done:
                break
        _, _, a = png.read(race_before)
        _, _, b = png.read(drawing)
        changed = region_change(a, b, (w // 4, int(h * 0.3), w * 3 // 4, int(h * 0.9)))
        game_draws = os.path.exists(os.path.join(ROOT, "game", "race", "DrawScript.cpp"))
        if game_draws:
            c.check(changed > 0.05, "the drag drew a road (%.0f%% of the drawing area changed)" % (changed * 100))
            c.check(bool(done), "the strokes laid the road to its end (%s)" % [e["event"] for e in done or []])
        else:
            print("  note the game has no road drawing yet; the drawing area changed by %.0f%%" % (changed * 100))
        won = None
        browser.pump(1.0)
        laid = [e["event"] for e in events(browser)[since:] if e["event"] in ("draw_done", "ink_out", "level_end")]
        print("  drawing ended with " + ", ".join(laid))
        if "draw_done" in laid and "level_end" not in laid:
            go = wait_event(browser, "countdown", 15, since, lambda e: e.get("text") == "GO!")
            c.check(go is not None, "the countdown ends with \"GO!\"")
            # The player's car drives while the finger is held.
            browser.touch("touchStart", CSS_W / 2, CSS_H * 0.6)
            browser.pump(2.0)
            browser.screenshot(os.path.join(shots, "web-race.png"))
            end = wait_event(browser, "level_end", 40, since)
            browser.touch("touchEnd", CSS_W / 2, CSS_H * 0.6)
            # Whether and how the level ends is the race's business; a win is followed up in the saves below.
            print("  note the level %s" % ("ended, won: %s" % end.get("win") if end else "had not ended after 40 s"))
            won = end if end and end.get("win") in (True, 1) else None
            browser.pump(2.5)
            browser.screenshot(os.path.join(shots, "web-race-end.png"))
        else:
            browser.pump(2.0)
            browser.screenshot(os.path.join(shots, "web-race.png"))

        print("hidden tab", flush=True)
        browser.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});"
                         "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});"
                         "document.dispatchEvent(new Event('visibilitychange')); true")
        browser.pump(0.5)
        hidden = browser.evaluate(audio)
        c.check(hidden and all(s == "suspended" for s in hidden), "a hidden tab is silent %s" % hidden)
        browser.evaluate("delete document.hidden; delete document.visibilityState;"
                         "document.dispatchEvent(new Event('visibilitychange')); true")
        browser.pump(0.5)
        shown = browser.evaluate(audio)
        c.check(shown and all(s == "running" for s in shown), "sound comes back with the tab %s" % shown)

        print("saves", flush=True)
        settled(browser)
        saved = read_save(browser)
        c.check(saved is not None and len(saved) > 16 and saved[-1] == 0x0B,
                "data.dat is in the save folder (%s bytes)" % (len(saved) if saved else None))
        kept = storage(browser)
        c.check(kept.get("localKept", 0) > 0 and kept.get("idbKept", 0) > 0 and not kept.get("noticed"),
                "the saves reached localStorage and IndexedDB, quietly %s" % kept)
        if saved is None:
            return c
        level = level_of(saved)
        if won:
            c.check(level == won["level"] + 1 if won.get("level") is not None else level > 0,
                    "the won level raised the saved counter (%d after level %s)" % (level, won.get("level")))
        opened = open_game(browser, url, c, "after a reload")
        if opened is None:
            return c
        again = read_save(browser)
        c.check(again is not None and level_of(again) == level,
                "after a reload the level counter read back is %s (saved %d)" % (level_of(again) if again else None, level))
        # A different counter in storage is what the game starts with after the next reload.
        write_save(browser, with_level(again, level + 4))
        opened = open_game(browser, url, c, "with a changed save")
        if opened is None:
            return c
        browser.screenshot(os.path.join(shots, "web-menu-after-reload.png"))
        since = len(events(browser))
        tap(browser, CSS_W / 2, CSS_H * 0.7)
        start = wait_event(browser, "level_start", 10, since)
        c.check(start is not None and start.get("level") == level + 4,
                "the game starts at the level kept in storage (%s, expected %d)" %
                (start.get("level") if start else None, level + 4))
        # The save written at the start of that run must have the same counter.
        browser.pump(1.0)
        c.check(level_of(read_save(browser)) == level + 4, "the counter stays what was saved")

        print("privacy page", flush=True)
        if open_game(browser, url, c, "for the settings") is None:
            return c
        since = len(events(browser))
        pulses_before = len(browser.evaluate("window.velkorisTest.pulses"))
        tap(browser, *SETTINGS_BUTTON)
        browser.pump(1.5)
        haptics = [e for e in events(browser)[since:] if e["event"] == "haptic"]
        pulses = browser.evaluate("window.velkorisTest.pulses")[pulses_before:]
        # The press's pulse comes with the page's first touchstart, before the browser counts the touch as
        # the player's (at its end), so only the click's pulse reaches navigator.vibrate.
        c.check(len(haptics) == 2 and pulses == [35],
                "a button click's haptic pulse is a short navigator.vibrate (pulses %s for haptic events %s)" %
                (pulses, [e.get("kind") for e in haptics]))
        settings_png = browser.screenshot(os.path.join(shots, "web-settings.png"))
        _, _, settings = png.read(settings_png)
        button = find_blob(settings, lambda p: p[2] > 200 and p[0] < 120 and 130 < p[1] < 200)
        c.check(button is not None, "the settings screen shows the privacy button")
        if button:
            tabs = len(browser.opened_targets())
            tap(browser, button[0] / DPR, button[1] / DPR)
            browser.pump(1.5)
            opened = browser.evaluate("window.velkorisTest.opened")
            c.check(len(opened) == 1 and opened[0]["target"] == "_blank" and "privacy" in opened[0]["url"],
                    "the privacy button opens the privacy page in a new tab %s" % opened)
            c.check(len(browser.opened_targets()) > tabs, "the browser made the new tab")
    finally:
        browser.close()
        server.shutdown()
    return c



# --- a browser of its own for each case below ------------------------------------------------------
def phone(extra_script=None, width=CSS_W, height=CSS_H, scale=DPR):
    browser = cdp.Browser(width, height, scale, mobile=True, user_agent=ANDROID_UA)
    browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDERS})
    if extra_script:
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": extra_script})
    return browser


def page_target(browser):
    return next(t for t in browser.call("Target.getTargets", session=False)["targetInfos"]
                if t["type"] == "page" and t["url"].startswith("http"))


def hide_for_real(browser, seconds):
    """Another tab comes to the front, as when the player switches apps; then the game's tab again."""
    game = page_target(browser)["targetId"]
    other = browser.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    browser.call("Target.activateTarget", {"targetId": other}, session=False)
    browser.pump(0.2)
    hidden = browser.evaluate("document.visibilityState")
    browser.pump(seconds)
    browser.call("Target.activateTarget", {"targetId": game}, session=False)
    browser.call("Target.closeTarget", {"targetId": other}, session=False)
    browser.pump(0.2)
    return hidden, browser.evaluate("document.visibilityState")


def run_returns(args, c, server):
    """Sound, saves and time after each return: three real hides and a lost GL context, mid-race."""
    print("returns: real hides and a lost context", flush=True)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = phone()
    try:
        if open_game(browser, base + "?log-events=-&autoplay", c, "the bot playing") is None:
            return
        tap(browser, CSS_W / 2, CSS_H * 0.2)  # the player's first touch lets Web Audio play
        # The countdown's beeps come one a second of game time; each way away and back is taken between two.
        returns = [("hide %d" % n, "hide") for n in (1, 2, 3)] + [("lost context", "context")]
        since = len(events(browser))
        for name, how in returns:
            sound = wait_event(browser, "sound", 90, since)
            if not c.check(sound is not None, "%s: a sound plays before it" % name):
                return
            since = len(events(browser))
            saves = storage(browser).get("saves", 0)
            if how == "hide":
                hidden, shown = hide_for_real(browser, 0.8)
                c.check(hidden == "hidden" and shown == "visible",
                        "%s: the tab was hidden for real and came back (%s, %s)" % (name, hidden, shown))
                c.check(storage(browser).get("saves", 0) > saves, "%s: the hide saved the game" % name)
            else:
                browser.evaluate("(() => { window.velkorisLose = canvas.getContext('webgl2')"
                                 ".getExtension('WEBGL_lose_context'); velkorisLose.loseContext(); return true; })()")
                browser.pump(0.8)
                c.check(storage(browser).get("saves", 0) > saves, "%s: losing the context saved the game" % name)
                browser.evaluate("velkorisLose.restoreContext(); true")
            # Going away during a level pauses it behind its pause panel, as on a phone; the back button
            # resumes it (on the menu nothing pauses, and Escape would ask to quit).
            browser.pump(0.3)
            pauses = [e.get("open") for e in events(browser)[since:] if e["event"] == "pause"]
            if pauses and pauses[-1]:
                browser.key("Escape", "Escape", 27)
            sources = browser.evaluate("window.velkorisTest.sources")
            after = len(events(browser))
            sound = wait_event(browser, "sound", 90, after)
            browser.pump(0.3)
            started = browser.evaluate("window.velkorisTest.sources") - sources
            c.check(sound is not None and started > 0,
                    "%s: after it the next sound (%s) starts a voice (%d started)" %
                    (name, sound.get("type") if sound else None, started))
            since = len(events(browser))
        locks = browser.evaluate("window.velkorisTest.wakeLocks")
        c.check(locks >= 1, "the page asks to keep the screen on while the level runs (%d requests)" % locks)
        _, _, race = png.read(browser.screenshot(os.path.join(args.shots, "web-after-returns.png")))
        c.check(distinct_colours(race) >= 8, "the race is drawn after the returns")
    finally:
        browser.close()


QUERY_CASES = [
    # (query, what must hold, description)
    ("?utm_source=news&fbclid=abc123&edition=ardune&log-events=-", "menu",
     "a link with tracking tags opens the game, in the edition asked for"),
    ("?level=3&log-events=-", "level=3", "?level=3 starts at level 3"),
    ("?seed=x&log-events=-", "error:--seed", "a bad seed shows its one-line error"),
    ("?autoplay=maybe", "error:autoplay", "a flag with a value that is neither on nor off is refused"),
    ("?help&version&gallery&data-dir=/x&log-events=-", "menu", "keys the page has no use for are ignored"),
]


def run_query_keys(args, c, server):
    print("address keys", flush=True)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = phone()
    try:
        for query, expect, what in QUERY_CASES:
            browser.events.clear()
            browser.navigate(base + query)
            if expect.startswith("error:"):
                try:
                    browser.wait_for("document.getElementById('status').textContent.indexOf('Loading') < 0"
                                     " && !document.getElementById('loading').classList.contains('done')"
                                     " && document.getElementById('status').textContent.indexOf('Starting') < 0",
                                     60, "an error")
                except cdp.CdpError:
                    pass
                text = browser.evaluate("document.getElementById('status').textContent")
                c.check(expect[6:] in text and "\n" not in text.strip(), "%s (%r)" % (what, text))
                continue
            try:
                browser.wait_for("window.velkorisTimes && window.velkorisTimes['menu'] !== undefined", 90, "the menu")
            except cdp.CdpError as e:
                c.check(False, "%s: %s (%s)" % (what, e, browser.evaluate("document.getElementById('status').textContent")))
                continue
            lines = browser.console_lines()
            if expect == "menu":
                ignored = [l for l in lines if l.startswith("velkoris: ignoring address keys")]
                keys = sorted(k for k, _ in (p.split("=", 1) if "=" in p else (p, "") for p in query[1:].split("&"))
                              if k not in ("edition", "log-events", "seed", "level", "autoplay", "dev"))
                c.check(len(ignored) == 1 and all(k in ignored[0] for k in keys),
                        "%s; the other keys are listed once on the console %s" % (what, ignored))
                if "edition=ardune" in query:
                    manifest = browser.evaluate("document.getElementById('manifest').getAttribute('href')")
                    c.check(manifest == "manifest-ardune.webmanifest", "the edition's install manifest (%s)" % manifest)
            elif expect.startswith("level="):
                browser.pump(1.5)
                tap(browser, CSS_W / 2, CSS_H * 0.7)
                start = wait_event(browser, "level_start", 10)
                c.check(start is not None and start.get("level") == int(expect[6:]),
                        "%s (level_start %s)" % (what, start.get("level") if start else None))
    finally:
        browser.close()


NO_IDB = "Object.defineProperty(window, 'indexedDB', {configurable: true, get: () => undefined});"
IDB_OPEN_THROWS = ("IDBFactory.prototype.open = function () {"
                   " throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };")
IDB_FULL = ("IDBObjectStore.prototype.put = function () {"
            " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")
NO_LOCAL = ("Storage.prototype.setItem = function () {"
            " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")
STORAGE_CASES = [
    # (what, page script, the player is told, progress survives a reload)
    ("no IndexedDB", NO_IDB, False, True),
    ("no IndexedDB and no localStorage", NO_IDB + NO_LOCAL, True, False),
    ("IndexedDB refusing to open, localStorage full", IDB_OPEN_THROWS + NO_LOCAL, True, False),
    ("IndexedDB over its quota", IDB_FULL, False, True),
    ("IndexedDB over its quota, localStorage full", IDB_FULL + NO_LOCAL, True, False),
]


def run_storage_failures(args, c, server):
    print("storage that fails", flush=True)
    base = "http://127.0.0.1:%d/?log-events=-" % server.server_address[1]
    for n, (what, script, told, survives) in enumerate(STORAGE_CASES):
        browser = phone(script)
        try:
            if open_game(browser, base, c, what) is None:
                continue
            c.check(True, "%s: the game runs to its menu" % what)
            saved = read_save(browser)
            write_save(browser, with_level(saved, 5))
            browser.pump(0.5)
            state = storage(browser)
            notice = browser.evaluate("[document.getElementById('notice').textContent,"
                                      " document.getElementById('notice').classList.contains('shown')]")
            c.check(state.get("noticed", False) == told and (notice[1] == told),
                    "%s: the player %s told that progress is not kept (%s)" % (what, "is" if told else "is not", notice))
            if told and n == 1:
                browser.screenshot(os.path.join(args.shots, "web-storage-notice.png"))
                # Once: later saves that fail do not show it again.
                browser.pump(6.5)
                write_save(browser, with_level(saved, 6))
                browser.pump(0.5)
                again = browser.evaluate("document.getElementById('notice').classList.contains('shown')")
                c.check(not again, "%s: the notice comes once, not with every save" % what)
            if open_game(browser, base, c, what + ", reloaded") is None:
                continue
            level = level_of(read_save(browser))
            c.check((level >= 5) == survives, "%s: after a reload the level is %d (%s)" %
                    (what, level, "kept" if survives else "not kept, as told"))
        finally:
            browser.close()


def run_two_tabs(args, c, server):
    """Tab B opened before tab A won; B's save must not take the level back below A's."""
    print("two tabs", flush=True)
    base = "http://127.0.0.1:%d/?log-events=-" % server.server_address[1]
    browser = phone()
    try:
        if open_game(browser, base, c, "tab A") is None:
            return
        first = read_save(browser)
        tab_a = page_target(browser)["targetId"]
        tab_b = browser.call("Target.createTarget", {"url": base}, session=False)["targetId"]
        session_a = browser.session
        browser.session = browser.call("Target.attachToTarget", {"targetId": tab_b, "flatten": True},
                                       session=False)["sessionId"]
        browser.call("Runtime.enable")
        browser.wait_for("window.velkorisTimes && window.velkorisTimes['menu'] !== undefined", 90, "tab B's menu")
        session_b = browser.session
        # Tab A wins twice; tab B, still at level 0 in its memory, then wins once.
        browser.session = session_a
        browser.call("Target.activateTarget", {"targetId": tab_a}, session=False)
        write_save(browser, with_level(first, 2))
        browser.session = session_b
        browser.call("Target.activateTarget", {"targetId": tab_b}, session=False)
        browser.pump(0.3)
        write_save(browser, with_level(first, 1))
        browser.pump(0.5)
        in_b = level_of(read_save(browser))
        browser.session = session_a
        browser.call("Target.activateTarget", {"targetId": tab_a}, session=False)
        if open_game(browser, base, c, "tab A, reloaded") is None:
            return
        in_a = level_of(read_save(browser))
        c.check(in_b == 2 and in_a == 2, "a save in the other tab keeps the level at 2 (tab B %d, tab A after a "
                                         "reload %d)" % (in_b, in_a))
    finally:
        browser.close()


def run_sudden_end(args, c, server):
    """A save survives the page going away in the very moment it was made (the tab's process killed)."""
    print("sudden end", flush=True)
    base = "http://127.0.0.1:%d/?log-events=-" % server.server_address[1]
    browser = phone()
    try:
        if open_game(browser, base, c, "before the end") is None:
            return
        settled(browser)
        saved = read_save(browser)
        # The page keeps its thread for three seconds right after it hands the next save to storage, so
        # nothing that needs the page to run on (an IndexedDB transaction's commit) can finish; the tab's
        # process is killed meanwhile.
        browser.evaluate("(() => { const s = Module.velkorisStorage, save = s.save;"
                         " s.save = function (b) { save.call(s, b); s.save = save;"
                         " const end = performance.now() + 3000; while (performance.now() < end) {} }; return true; })()")
        browser.evaluate(
            "(() => { const s = atob('%s'); const b = new Uint8Array(s.length);"
            " for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i);"
            " FS.writeFile('/velkoris/data.dat.tmp', b); FS.rename('/velkoris/data.dat.tmp', '/velkoris/data.dat');"
            " return true; })()" % base64.b64encode(with_level(saved, 7)).decode())
        time.sleep(0.5)
        # No answer comes from a page whose process is gone: sent without waiting for one.
        browser.send("Page.crash")
        browser.wait_for_event("Inspector.targetCrashed", 10)
        # The next start, in a new tab of the same browser.
        tab = browser.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        browser.session = browser.call("Target.attachToTarget", {"targetId": tab, "flatten": True},
                                       session=False)["sessionId"]
        browser.call("Page.enable")
        browser.call("Runtime.enable")
        if open_game(browser, base, c, "after the end") is None:
            return
        level = level_of(read_save(browser))
        c.check(level == 7, "a save made just before the tab's process died is there at the next start (level %d)" % level)
    finally:
        browser.close()


def run_offline(args, c):
    """The second visit with no server at all: the offline worker has the game."""
    print("offline", flush=True)
    server = serve(args.web)
    url = "http://127.0.0.1:%d/?log-events=-" % server.server_address[1]
    browser = phone()
    try:
        if open_game(browser, url, c, "first visit") is None:
            return
        try:
            browser.wait_for("navigator.serviceWorker.controller !== null", 30, "the offline worker taking the page")
        except cdp.CdpError as e:
            c.check(False, str(e))
            return
        browser.wait_for("navigator.serviceWorker.ready.then(r => r.active && r.active.state === 'activated')", 30,
                         "the offline worker's files")
        server.shutdown()
        server.server_close()
        server = None
        browser.events.clear()
        opened = open_game(browser, url, c, "with the server stopped")
        c.check(opened is not None, "the second visit starts with the server stopped")
        if opened:
            _, _, menu = png.read(browser.screenshot(os.path.join(args.shots, "web-offline.png")))
            c.check(distinct_colours(menu) >= 8, "the menu is drawn offline (%d colours)" % distinct_colours(menu))
            since = len(events(browser))
            tap(browser, CSS_W / 2, CSS_H * 0.7)
            c.check(wait_event(browser, "level_start", 10, since) is not None, "a level starts offline")
    finally:
        browser.close()
        if server:
            server.shutdown()


# Where the page's first paint and its requests for the game's files lie in time.
PAINT_AND_FILES = """JSON.stringify({
  paint: (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime,
  files: performance.getEntriesByType("resource").filter(r => /velkoris\\.(js|wasm|data)$/.test(r.name))
           .map(r => [r.name.replace(/.*\\//, ""), r.startTime])
})"""


def run_first_paint(args, c, server):
    """The loading screen is painted before the game's files are asked for; a tab opened in the background
    (which paints nothing) still loads and starts."""
    print("first paint, background start", flush=True)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = phone()
    try:
        if open_game(browser, base + "?log-events=-", c, "first paint") is None:
            return
        seen = json.loads(browser.evaluate(PAINT_AND_FILES))
        files = dict(seen["files"])
        c.check(seen["paint"] is not None and sorted(files) == ["velkoris.data", "velkoris.js", "velkoris.wasm"] and
                all(t >= seen["paint"] for t in files.values()),
                "the game's files are asked for after the loading screen's first paint (%s)" % seen)
        # A second tab opened behind this one: hidden from its start.
        other = browser.call("Target.createTarget", {"url": base + "?log-events=-", "background": True},
                             session=False)["targetId"]
        session = browser.call("Target.attachToTarget", {"targetId": other, "flatten": True}, session=False)["sessionId"]
        own = browser.session
        browser.session = session
        try:
            browser.wait_for("window.velkorisTimes && window.velkorisTimes['started'] !== undefined", 90,
                             "the game started in a background tab")
            hidden = browser.evaluate("document.visibilityState")
            c.check(hidden == "hidden", "a tab opened behind another loads and starts the game while hidden (%s)"
                    % hidden)
        except cdp.CdpError as e:
            c.check(False, "a tab opened behind another loads and starts the game while hidden: %s" % e)
        finally:
            browser.session = own
    finally:
        browser.close()


def run_screens(args, c, server):
    """The landscape hint on a phone turned sideways, the installed start, a race at 390 x 844 @3."""
    print("landscape, installed, dense screen", flush=True)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = phone(width=640, height=360)
    try:
        if open_game(browser, base + "?log-events=-", c, "landscape") is None:
            return
        browser.screenshot(os.path.join(args.shots, "web-landscape-hint.png"))
        shown = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
        c.check(shown == "flex", "a phone held sideways is asked to turn (%s)" % shown)
        browser.call("Emulation.setDeviceMetricsOverride", {"width": CSS_W, "height": CSS_H, "deviceScaleFactor": DPR,
                                                            "mobile": True})
        browser.pump(0.5)
        gone = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
        box = browser.evaluate("[canvas.clientWidth, canvas.clientHeight, window.visualViewport.scale]")
        c.check(gone == "none" and box == [CSS_W, CSS_H, 1],
                "upright, the hint goes and the game fills the screen at scale 1 (%s, %s)" % (gone, box))
        manifest = json.loads(browser.evaluate("fetch('manifest.webmanifest').then(r => r.text())"))
        c.check(manifest.get("display") == "standalone" and manifest.get("orientation") == "portrait" and
                {i.get("purpose") for i in manifest.get("icons", [])} == {"any", "maskable"} and
                {i.get("sizes") for i in manifest.get("icons", [])} == {"192x192", "512x512"},
                "the install manifest: standalone, portrait, icons at 192 and 512 and a maskable one")
        theme = browser.evaluate("document.querySelector('meta[name=theme-color]').content")
        c.check(theme == manifest.get("theme_color"), "the page takes the manifest's theme colour (%s)" % theme)
        # Installed as a browser installs it from its menu, then started from the launcher: the start address
        # of the manifest in a window of its own.
        manifest_id = base + manifest.get("id", "./").lstrip("./")
        try:
            browser.call("PWA.install", {"manifestId": manifest_id, "installUrlOrBundleUrl": base}, session=False)
            browser.call("PWA.launch", {"manifestId": manifest_id}, session=False)
        except cdp.CdpError as e:
            c.check(False, "the browser installs and starts the game: %s" % e)
            return
        browser.pump(0.3)
        app = [t for t in browser.call("Target.getTargets", session=False)["targetInfos"]
               if t["type"] == "page" and not t["attached"] and t["url"].startswith(base)]
        if not c.check(len(app) == 1, "the installed game starts in a window of its own"):
            return
        browser.session = browser.call("Target.attachToTarget", {"targetId": app[0]["targetId"], "flatten": True},
                                       session=False)["sessionId"]
        browser.call("Runtime.enable")
        browser.call("Emulation.setDeviceMetricsOverride", {"width": CSS_W, "height": CSS_H, "deviceScaleFactor": DPR,
                                                            "mobile": True})
        browser.screenshot(os.path.join(args.shots, "web-installed-start.png"))
        browser.wait_for("window.velkorisTimes && window.velkorisTimes['menu'] !== undefined", 90,
                         "the installed game's menu")
        browser.pump(1.5)
        browser.screenshot(os.path.join(args.shots, "web-installed-menu.png"))
        c.check(browser.evaluate("location.href") == base and
                browser.evaluate("navigator.serviceWorker.controller !== null"),
                "the installed game opened at its start address, served by its offline copy")
    finally:
        browser.close()
    browser = phone(width=390, height=844, scale=3)
    try:
        if open_game(browser, base + "?log-events=-&autoplay", c, "390 x 844 @3") is None:
            return
        go = wait_event(browser, "countdown", 90, 0, lambda e: e.get("text") == "GO!")
        browser.pump(2.0)
        browser.screenshot(os.path.join(args.shots, "web-race-390x844@3.png"))
        c.check(go is not None, "the bot's race runs at 390 x 844 @3")
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--shots", default=os.path.join(ROOT, "build", "screens"))
    parser.add_argument("--desktop", default=None)
    parser.add_argument("--only", nargs="*", default=None,
                        help="only these cases after the main run (run_returns, run_query_keys, ...)")
    parser.add_argument("--skip-main", action="store_true", help="leave out the main run (with --only)")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.web, "velkoris.wasm")):
        print("browser_test: %s has no web build (scripts/build-web.sh)" % args.web, file=sys.stderr)
        return 2
    os.makedirs(args.shots, exist_ok=True)
    c = Checks() if args.skip_main else run(args)
    server = serve(args.web)
    try:
        for part in (run_returns, run_query_keys, run_storage_failures, run_two_tabs, run_sudden_end, run_first_paint,
                     run_screens):
            if args.only and part.__name__ not in args.only:
                continue
            try:
                part(args, c, server)
            except cdp.CdpError as e:
                c.check(False, "%s stopped: %s" % (part.__name__, e))
    finally:
        server.shutdown()
    if not args.only or "run_offline" in args.only:
        try:
            run_offline(args, c)
        except cdp.CdpError as e:
            c.check(False, "run_offline stopped: %s" % e)
    if c.failed:
        print("%d check(s) failed" % len(c.failed))
        return 1
    print("every check passed; screenshots in " + args.shots)
    return 0


if __name__ == "__main__":
    sys.exit(main())
