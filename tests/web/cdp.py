"""A headless Chromium driven over the DevTools protocol through a pipe (no sockets, no packages)."""

import base64
import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import time


class CdpError(RuntimeError):
    pass


class Browser:
    """Starts Chromium with --remote-debugging-pipe; one page target is attached for the session."""

    def __init__(self, width, height, scale, mobile=True, user_agent=None, profile=None, extra_args=()):
        self.profile = profile or tempfile.mkdtemp(prefix="velkoris-chromium-")
        self.own_profile = profile is None
        exe = shutil.which("chromium") or shutil.which("chromium-browser") or shutil.which("google-chrome")
        if not exe:
            raise CdpError("no Chromium found (apt-get install chromium)")
        to_child_r, to_child_w = os.pipe()
        from_child_r, from_child_w = os.pipe()

        def wire():
            # Chromium reads commands on fd 3 and writes answers on fd 4; move the ends out of the way first
            # so that neither is overwritten by the other.
            r = fcntl.fcntl(to_child_r, fcntl.F_DUPFD, 10)
            w = fcntl.fcntl(from_child_w, fcntl.F_DUPFD, 10)
            os.dup2(r, 3)
            os.dup2(w, 4)

        args = [
            exe, "--headless=new", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
            "--disable-gpu-sandbox", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
            "--ignore-gpu-blocklist", "--autoplay-policy=user-gesture-required", "--mute-audio",
            "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
        ] + list(extra_args) + ["about:blank"]
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, preexec_fn=wire, close_fds=False)
        os.close(to_child_r)
        os.close(from_child_w)
        self.out = os.fdopen(to_child_w, "wb", buffering=0)
        self.inp = os.fdopen(from_child_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 1
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if user_agent:
            self.call("Emulation.setUserAgentOverride", {"userAgent": user_agent})
        self.call("Target.setDiscoverTargets", {"discover": True}, session=False)

    # --- protocol -------------------------------------------------------------------------------
    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise CdpError("Chromium did not answer in time")
            chunk = self.inp.read(65536)
            if not chunk:
                raise CdpError("Chromium closed the pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, params=None, session=True, timeout=60):
        mid = self.next_id
        self.next_id += 1
        msg = {"id": mid, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        self.out.write(json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == mid:
                if "error" in reply:
                    raise CdpError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def send(self, method, params=None):
        """A command whose answer is not waited for (one that ends the page, say)."""
        mid = self.next_id
        self.next_id += 1
        msg = {"id": mid, "method": method, "params": params or {}, "sessionId": self.session}
        self.out.write(json.dumps(msg).encode() + b"\0")

    def wait_for_event(self, method, timeout):
        """Reads messages until an event of that name arrives (or the time is up)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(e.get("method") == method for e in self.events):
                return True
            self.call("Target.getTargets", session=False)
            time.sleep(0.05)
        return False

    def pump(self, seconds):
        """Lets the page run for a while, collecting events."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.evaluate("0")
            time.sleep(0.05)

    # --- page -------------------------------------------------------------------------------------
    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise CdpError("page script failed: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def wait_for(self, expression, timeout, what):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                if self.evaluate(expression):
                    return
            except CdpError:
                pass  # the page is between documents
            time.sleep(0.1)
        raise CdpError("timed out after %.0f s waiting for %s" % (timeout, what))

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def touch(self, kind, x, y):
        """kind: touchStart, touchMove or touchEnd; x, y in CSS pixels of the viewport."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def key(self, code, key, key_code):
        """A key pressed and let go, as a hardware key (a phone's back button arrives as Escape)."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "code": code, "key": key,
                                                 "windowsVirtualKeyCode": key_code})

    def console_lines(self):
        lines = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                for a in e["params"].get("args", []):
                    if "value" in a:
                        lines.append(str(a["value"]))
        return lines

    def opened_targets(self):
        return [e["params"]["targetInfo"] for e in self.events
                if e.get("method") == "Target.targetCreated" and e["params"]["targetInfo"]["type"] == "page"]

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
