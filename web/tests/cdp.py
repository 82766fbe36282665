"""Debian's headless Chromium driven over the DevTools protocol, for the web tests
and the benchmark: a fresh profile, the site served on 127.0.0.1, console errors
collected, waits on conditions with generous upper bounds (never fixed sleeps)."""
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket
from PIL import Image  # python3-pil

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import serve  # noqa: E402  (web/serve.py: the tests serve the site as a player would)

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class Failure(Exception):
    pass


class Site:
    """Serves a folder on 127.0.0.1 at a free port, quietly, as web/serve.py does."""

    def __init__(self, folder, handler_class=None):
        self.folder = folder
        handler = functools.partial(handler_class or QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(serve.Handler):
    def log_message(self, *args):
        pass


def wait_for(what, check, timeout=60.0, every=0.05):
    """Polls check() until it returns a true value; fails naming `what` after timeout."""
    end = time.monotonic() + timeout
    last_error = ""
    while True:
        try:
            value = check()
        except Failure as e:  # e.g. a script evaluated while the page changes
            value, last_error = None, " (last: %s)" % e
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s%s" % (timeout, what, last_error))
        time.sleep(every)


class PageDriver:
    """What the tests ask of a page, the same over either browser's protocol:
    a subclass has js(), a process in self.proc and a profile folder."""

    def plays_audio(self):
        """Whether the browser has an audio output here (headless Chromium always has its own)."""
        return True

    def wait_js(self, what, expression, timeout=60.0):
        return wait_for(what, lambda: self.js(expression), timeout=timeout)

    def canvas_image(self):
        """The canvas's pixels at its own size, as an RGB image."""
        data = self.js("document.getElementById('canvas').toDataURL('image/png')")
        return Image.open(io.BytesIO(base64.b64decode(data.split(",", 1)[1]))).convert("RGB")

    def frame_sums(self):
        return self.js("(window.Module && Module.vpcFrameSums) || []")

    def tab_frame_sums(self):
        """Every frame the tab's pages presented, across page changes."""
        return (self.js("sessionStorage.getItem('vpcFrameSums') || ''") or "").split()

    def _stop_browser(self):
        try:
            os.killpg(self.proc.pid, 15)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, 9)
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Browser(PageDriver):
    def __init__(self, extra_flags=(), record_frames=True):
        self.profile = tempfile.mkdtemp(prefix="vpc-chromium-")
        flags = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + self.profile,
                 "--remote-debugging-port=0", "--window-size=1280,1024", *extra_flags]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags.append("about:blank")
        self.proc = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        wait_for("Chromium's DevTools port", lambda: os.path.exists(port_file)
                 and len(open(port_file).read().split()) >= 1, timeout=60)
        port = int(open(port_file).read().split()[0])
        targets = wait_for("a page target", lambda: [t for t in self._json(port, "list")
                                                     if t.get("type") == "page"], timeout=30)
        self.ws = websocket.create_connection(targets[0]["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.errors = []
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")
        # The pages record their frames' checksums for the tests (not for benchmarks).
        if record_frames:
            self.preload("window.vpcTest = true;")

    def preload(self, source):
        """Runs source in every page of the tab before the page's own scripts."""
        self.send("Page.addScriptToEvaluateOnNewDocument", source=source)

    @staticmethod
    def _json(port, what):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/%s" % (port, what), timeout=10) as r:
            return json.load(r)

    def _event(self, msg):
        method, p = msg.get("method"), msg.get("params", {})
        if method == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
            self.errors.append("console.error: " + " ".join(
                str(a.get("value", a.get("description", ""))) for a in p.get("args", [])))
        elif method == "Runtime.exceptionThrown":
            d = p.get("exceptionDetails", {})
            self.errors.append("exception: %s %s" % (d.get("text", ""), d.get("exception", {}).get(
                "description", "")))
        elif method == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
            e = p["entry"]
            self.errors.append("log: %s %s" % (e.get("text", ""), e.get("url", "")))

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise Failure("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self._event(msg)

    def pump(self):
        """Reads the events that arrived meanwhile (console messages)."""
        self.send("Runtime.evaluate", expression="0")

    def js(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise Failure("JS %s: %s" % (expression, r["exceptionDetails"]))
        return r.get("result", {}).get("value")

    def goto(self, url):
        self.send("Page.navigate", url=url)
        wait_for("the page " + url, lambda: self.js(
            "document.readyState === 'complete' && location.href") == url, timeout=60)

    # Keys by their KeyboardEvent code, with the key and the Windows key code
    # the browser wants alongside.
    KEYS = {
        "KeyP": ("p", 80), "KeyQ": ("q", 81), "KeyN": ("n", 78), "KeyS": ("s", 83),
        "Space": (" ", 32), "Enter": ("Enter", 13), "Escape": ("Escape", 27),
        "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38),
        "ArrowRight": ("ArrowRight", 39), "ArrowDown": ("ArrowDown", 40),
        "AltLeft": ("Alt", 18), "Backspace": ("Backspace", 8), "Pause": ("Pause", 19),
        "Tab": ("Tab", 9), "F5": ("F5", 116), "F11": ("F11", 122), "Equal": ("=", 187),
        "Minus": ("-", 189), "ControlLeft": ("Control", 17),
    }
    # What the keys type besides their own character.
    TEXTS = {"Enter": "\r"}

    def key(self, code, down, ctrl=False):
        if code in self.KEYS:
            key, vk = self.KEYS[code]
        elif code.startswith(("Key", "Digit")) and len(code) in (4, 6):
            key, vk = code[-1].lower(), ord(code[-1])
        else:
            raise Failure("no key " + code)
        ev = {"type": "keyDown" if down else "keyUp", "code": code, "key": key,
              "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if ctrl:
            ev["modifiers"] = 2
        elif down and (len(key) == 1 or code in self.TEXTS):
            ev["text"] = self.TEXTS.get(code, key)
        self.send("Input.dispatchKeyEvent", **ev)

    def press(self, code):
        self.key(code, True)
        self.key(code, False)

    def press_with_ctrl(self, code):
        self.key("ControlLeft", True)
        self.key(code, True, ctrl=True)
        self.key(code, False, ctrl=True)
        self.key("ControlLeft", False, ctrl=True)

    def click_element(self, selector):
        """A real click in the middle of the element (a user's gesture)."""
        x, y = self.js("""(() => { const r = document.querySelector('%s').getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2]; })()""" % selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def tap(self, x, y):
        """A finger on page point (x, y) and off again (touch emulation on)."""
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def set_screen(self, width, height, ratio, mobile=False):
        """The window's size in CSS pixels and its device-pixel ratio."""
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=mobile)

    def type_text(self, text):
        for ch in text:
            code = {" ": "Space"}.get(ch) or ("Key" + ch.upper() if ch.isalpha() else "Digit" + ch)
            vk = ord(ch.upper()) if ch != " " else 32
            self.send("Input.dispatchKeyEvent", type="keyDown", code=code, key=ch, text=ch,
                      windowsVirtualKeyCode=vk, modifiers=8 if ch.isupper() else 0)
            self.send("Input.dispatchKeyEvent", type="keyUp", code=code, key=ch,
                      windowsVirtualKeyCode=vk)

    def hide_behind_tab(self):
        """Another tab in front of the page for a moment, as a user switching tabs."""
        me = self.send("Target.getTargetInfo")["targetInfo"]["targetId"]
        other = self.send("Target.createTarget", url="about:blank")["targetId"]
        self.send("Target.activateTarget", targetId=other)
        wait_for("the page hidden behind another tab",
                 lambda: self.js("document.visibilityState") == "hidden", timeout=30)
        self.send("Target.activateTarget", targetId=me)
        self.send("Target.closeTarget", targetId=other)
        wait_for("the page in front again",
                 lambda: self.js("document.visibilityState") == "visible", timeout=30)

    def canvas_point(self, fx, fy):
        """The page point at the middle of frame pixel (fx, fy)."""
        return self.js("""(() => { const c = document.getElementById('canvas');
          const r = c.getBoundingClientRect();
          return [r.left + (%d + 0.5) * r.width / c.width, r.top + (%d + 0.5) * r.height / c.height];
          })()""" % (fx, fy))

    def click(self, fx, fy):
        x, y = self.canvas_point(fx, fy)
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.send("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left",
                  clickCount=1)
        self.send("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left",
                  clickCount=1)

    def move(self, fx, fy):
        x, y = self.canvas_point(fx, fy)
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self._stop_browser()


def frame_sum(img):
    """The checksum the page records for a frame (FNV-1a over its RGBA bytes)."""
    rgba = img.convert("RGBA").tobytes()
    h = 0x811C9DC5
    for b in rgba:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return "%d:%dx%d" % (h, img.width, img.height)
