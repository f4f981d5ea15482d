#!/usr/bin/env python3
"""The long tasks of the browser build's start-up: every task of the page's main thread that ran 12.5 ms
or more (under Lighthouse's 4x CPU slowdown, 50 ms: the share over that is total blocking time), from
the navigation to --seconds after the menu, with the functions sampled most in each (inclusive time).

Headless Chromium on an emulated phone (360 x 640 at ratio 2, cache off, WebGL by SwiftShader), as
bench/web_load.py runs it. The game's own functions have names only in a build that keeps them:
--names relinks build/web-cmake's game with --profiling-funcs into a copy of the build and traces that.

    bench/web_tasks.py [--web build/web] [--names] [--seconds 4] [--top 8] [--min 12.5]
"""

import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import cdp  # noqa: E402
import web_server  # noqa: E402

# Calls between JavaScript and the wasm, and emscripten's loop: they stand above everything.
GLUE = re.compile(r"^(js-to-wasm|wasm-to-js|invoke_|legalstub\$|legalfunc\$|callUserCallback|wrapper|runIter|"
                  r"Browser_mainLoop_runner|browserIterationFunc|dynCall|std::__2::__function|\(root\)|"
                  r"\(program\)|\(idle\)|\(garbage collector\))")


def named_copy(web):
    """A copy of `web` whose velkoris.wasm keeps its function names, relinked from build/web-cmake."""
    out = tempfile.mkdtemp(prefix="velkoris-named-")
    shutil.rmtree(out)
    shutil.copytree(web, out)
    build = os.path.join(ROOT, "build", "web-cmake")
    command = subprocess.run(["ninja", "-C", build, "-t", "commands", "velkoris"], check=True,
                             capture_output=True, text=True).stdout.strip().splitlines()[-1]
    target = os.path.join(os.path.abspath(web), "velkoris.js")
    if target not in command:
        sys.exit("web_tasks: build/web-cmake does not link into %s" % web)
    command = command.replace("-o " + target, "--profiling-funcs -o " + os.path.join(out, "velkoris.js"))
    env = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
    subprocess.run(command, shell=True, check=True, cwd=build, env=env)
    for name in os.listdir(out):
        if name.endswith((".br", ".gz")):
            os.remove(os.path.join(out, name))
    return out


def trace(web, seconds):
    server = web_server.start(web)
    browser = cdp.Browser(360, 640, 2)
    try:
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.call("Network.setBypassServiceWorker", {"bypass": True})
        browser.call("Profiler.enable")
        browser.call("Profiler.setSamplingInterval", {"interval": 200})
        browser.call("Tracing.start", {"categories": "devtools.timeline,toplevel,blink.user_timing", "transferMode": "ReportEvents"},
                     session=False)
        browser.call("Profiler.start")
        browser.navigate("http://127.0.0.1:%d/" % server.server_address[1])
        browser.wait_for("window.velkorisTimes && window.velkorisTimes['menu'] !== undefined", 90, "the menu")
        browser.pump(seconds)
        times = browser.evaluate("window.velkorisTimes")
        profile = browser.call("Profiler.stop")["profile"]
        browser.call("Tracing.end", session=False)
        end = time.monotonic() + 60
        while time.monotonic() < end and not any(e.get("method") == "Tracing.tracingComplete"
                                                 for e in browser.events):
            browser.call("Target.getTargets", session=False)
            time.sleep(0.05)
        events = [x for e in browser.events if e.get("method") == "Tracing.dataCollected"
                  for x in e["params"]["value"]]
    finally:
        browser.close()
        server.shutdown()
    return times, profile, events


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--names", action="store_true", help="trace a copy relinked with function names")
    parser.add_argument("--seconds", type=float, default=4.0, help="traced after the menu is up")
    parser.add_argument("--top", type=int, default=8, help="functions listed per task")
    parser.add_argument("--min", type=float, default=12.5, help="ms: the shortest task listed")
    args = parser.parse_args()
    web = named_copy(args.web) if args.names else args.web
    try:
        times, profile, events = trace(web, args.seconds)
    finally:
        if args.names:
            shutil.rmtree(web, ignore_errors=True)

    # The page's main thread: the renderer thread that ran the game's script.
    mains = {(e["pid"], e["tid"]) for e in events
             if e.get("name") == "thread_name" and e["args"].get("name") == "CrRendererMain"}
    page = {(e["pid"], e["tid"]) for e in events if (e["pid"], e["tid"]) in mains and e.get("name") == "FunctionCall"
            and "velkoris.js" in str(e.get("args", {}).get("data", {}).get("url", ""))}
    start = min((e["ts"] for e in events if e.get("name") == "navigationStart" and (e["pid"], e["tid"]) in page),
                default=0)
    tasks = sorted((e for e in events if (e["pid"], e["tid"]) in page and e.get("ph") == "X" and
                    e.get("name") in ("RunTask", "ThreadControllerImpl::RunTask") and e.get("dur", 0) >= args.min * 1000),
                   key=lambda e: e["ts"])
    top = []
    for t in tasks:
        if not top or t["ts"] >= top[-1]["ts"] + top[-1]["dur"]:
            top.append(t)

    nodes = {n["id"]: n for n in profile["nodes"]}
    parent = {c: n["id"] for n in profile["nodes"] for c in n.get("children", [])}
    samples, at = [], profile["startTime"]
    for node, delta in zip(profile["samples"], profile["timeDeltas"]):
        at += delta
        samples.append((at, node))

    def stack(node):
        names = set()
        while node in nodes:
            name = nodes[node]["callFrame"]["functionName"]
            if name and not GLUE.match(name):
                names.add(name)
            node = parent.get(node)
        return names

    print("page times (ms after the navigation): " +
          ", ".join("%s %.0f" % (k, v) for k, v in sorted(times.items(), key=lambda kv: kv[1])))
    blocking = 0.0
    for t in top:
        ms = t["dur"] / 1000.0
        blocking += max(0.0, 4 * ms - 50)
        print("%7.0f ms  a task of %5.1f ms" % ((t["ts"] - start) / 1000.0, ms))
        inside = [node for ts, node in samples if t["ts"] <= ts <= t["ts"] + t["dur"]]
        counts = collections.Counter(name for node in inside for name in stack(node))
        for name, n in counts.most_common(args.top):
            print("           %5.1f ms  %s" % (n * ms / max(1, len(inside)), name[:120]))
    print("blocking time of these tasks at 4x CPU (each one's time over 50 ms): %.0f ms" % blocking)


if __name__ == "__main__":
    main()
