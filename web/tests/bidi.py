"""Debian's headless Firefox driven over WebDriver BiDi (its own websocket, no
driver program in between), with the same calls as cdp.Browser so that the
cases run in either browser: a fresh profile that reaches no network but
127.0.0.1, console errors collected, waits on conditions with bounds.

VPC_FIREFOX, the path of a Firefox, runs that one instead of firefox-esr (or
firefox) from PATH, so that the cases run against another version, directly or
through ctest:
    VPC_FIREFOX=/opt/ff140/firefox-esr browser_tests.py --browser firefox ...
    VPC_FIREFOX=/opt/ff140/firefox-esr ctest -R web.firefox"""
import json
import math
import os
import shutil
import subprocess
import tempfile

import websocket  # python3-websocket

from cdp import Failure, PageDriver, wait_for

FIREFOX = (os.environ.get("VPC_FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
           or "/usr/bin/firefox-esr")

# A test profile: nothing fetched from the net (updates, remote settings,
# telemetry, safe browsing; every other host goes to a dead proxy), no first
# run pages, and canvases read back as drawn.
PREFS = {
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.normandy.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.aboutwelcome.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.discovery.enabled": False,
    "browser.ping-centre.telemetry": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.proxy.type": 1,
    "network.proxy.http": "127.0.0.1",
    "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1",
    "network.proxy.ssl_port": 9,
    "network.proxy.allow_hijacking_localhost": False,
    "privacy.resistFingerprinting": False,
    "privacy.fingerprintingProtection": False,
    "dom.disable_open_during_load": False,
    "media.cubeb.force_mock_context": True,
}

# How long a context may take to start on a device that is there. Only which
# check of the sound runs depends on it (see plays_audio), not a result.
AUDIO_START_MS = 15000

# WebDriver's key values for the keys that have no character, by their code.
SPECIAL_KEYS = {
    "Escape": "\ue00c", "Enter": "\ue007", "Backspace": "\ue003", "AltLeft": "\ue00a",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Space": " ", "Pause": "\ue00b", "Tab": "\ue004", "F5": "\ue035", "F11": "\ue03b",
    "Equal": "=", "Minus": "-", "ControlLeft": "\ue009",
}


class Browser(PageDriver):
    def __init__(self, extra_flags=(), record_frames=True):
        self.profile = tempfile.mkdtemp(prefix="vpc-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for k, v in PREFS.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(k), json.dumps(v)))
        self.proc = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", *extra_flags, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            # Its caches go with the profile, not into the user's home.
            env=dict(os.environ, XDG_CACHE_HOME=os.path.join(self.profile, "cache")))
        self.next_id = 0
        self.errors = []
        self._plays_audio = None
        self.ws = None
        try:
            self._connect(record_frames)
        except BaseException:
            self.close()
            raise

    def _connect(self, record_frames):
        # Firefox writes the port it took into the profile.
        server = os.path.join(self.profile, "WebDriverBiDiServer.json")

        def port():
            if self.proc.poll() is not None:
                raise Failure("Firefox ended with %d at its start" % self.proc.returncode)
            try:
                with open(server) as f:
                    return json.load(f).get("ws_port")
            except (OSError, ValueError):
                return None
        p = wait_for("Firefox's BiDi port", port, timeout=90)
        self.ws = websocket.create_connection("ws://127.0.0.1:%d/session" % p, timeout=60,
                                              suppress_origin=True)
        self.send("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": False}})
        tree = self.send("browsingContext.getTree", maxDepth=0)
        self.context = tree["contexts"][0]["context"]
        self.send("session.subscribe", events=["log.entryAdded"])
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": 1280, "height": 1024})
        # The pages record their frames' checksums for the tests.
        if record_frames:
            self.preload("window.vpcTest = true;")

    def _event(self, msg):
        if msg.get("method") == "log.entryAdded":
            e = msg.get("params", {})
            if e.get("level") == "error":
                self.errors.append("%s: %s" % (e.get("type", "log"), e.get("text", "")))

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if msg.get("type") == "error":
                    raise Failure("%s: %s %s" % (method, msg.get("error"), msg.get("message")))
                return msg.get("result", {})
            self._event(msg)

    def preload(self, source):
        """Runs source in every page of the tab before the page's own scripts.
        Only in this tab, as in Chromium: Firefox 140 fails to run a preload
        script in the blank page of a tab opened later (hide_behind_tab) and
        logs 'Permission denied to access property "length"' there."""
        self.send("script.addPreloadScript", functionDeclaration="() => { %s }" % source,
                  contexts=[self.context])

    def pump(self):
        self.js("0")

    def plays_audio(self):
        """Whether this Firefox has somewhere to play to. The profile gives it a
        mock audio device (media.cubeb.force_mock_context), but versions before
        that pref (Debian 12's 140) have only the machine's devices; with none,
        an AudioContext never leaves 'suspended' even on a user's key, the
        same on every page. Asked once, of a context of its own."""
        if self._plays_audio is None:
            r = self.send("script.evaluate", target={"context": self.context}, awaitPromise=True,
                          userActivation=True, resultOwnership="none", expression="""
              (() => { const AC = window.AudioContext; if (!AC) return false;
                const c = new AC();
                const gone = new Promise(done => setTimeout(() => done(false), %d));
                return Promise.race([c.resume().then(() => c.state === 'running'), gone])
                  .then(ok => { c.close(); return ok; }); })()""" % (AUDIO_START_MS))
            self._plays_audio = r.get("result", {}).get("value") is True
        return self._plays_audio

    def js(self, expression):
        # Values come back as JSON text: BiDi's own serialisation of objects is not plain data.
        wrapped = ("Promise.resolve((%s)).then(v => JSON.stringify(v === undefined ? null : v))"
                   % expression)
        r = self.send("script.evaluate", expression=wrapped, target={"context": self.context},
                      awaitPromise=True, resultOwnership="none")
        if r.get("type") == "exception":
            d = r.get("exceptionDetails", {})
            raise Failure("JS %s: %s" % (expression, d.get("text", d)))
        return json.loads(r["result"]["value"])

    def goto(self, url):
        self.send("browsingContext.navigate", context=self.context, url=url, wait="complete")
        wait_for("the page " + url, lambda: self.js(
            "document.readyState === 'complete' && location.href") == url, timeout=60)

    def _keys(self, actions):
        self.send("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": actions}])

    @staticmethod
    def _value(code):
        if code in SPECIAL_KEYS:
            return SPECIAL_KEYS[code]
        if code.startswith(("Key", "Digit")) and len(code) in (4, 6):
            return code[-1].lower()
        raise Failure("no key " + code)

    def key(self, code, down):
        self._keys([{"type": "keyDown" if down else "keyUp", "value": self._value(code)}])

    def press(self, code):
        v = self._value(code)
        self._keys([{"type": "keyDown", "value": v}, {"type": "keyUp", "value": v}])

    def press_with_ctrl(self, code):
        ctrl, v = SPECIAL_KEYS["ControlLeft"], self._value(code)
        self._keys([{"type": "keyDown", "value": ctrl}, {"type": "keyDown", "value": v},
                    {"type": "keyUp", "value": v}, {"type": "keyUp", "value": ctrl}])

    def type_text(self, text):
        acts = []
        for ch in text:
            acts += [{"type": "keyDown", "value": ch}, {"type": "keyUp", "value": ch}]
        self._keys(acts)

    def hide_behind_tab(self):
        """Another tab in front of the page for a moment, as a user switching tabs."""
        other = self.send("browsingContext.create", type="tab", background=False)["context"]
        wait_for("the page hidden behind another tab",
                 lambda: self.js("document.visibilityState") == "hidden", timeout=30)
        self.send("browsingContext.activate", context=self.context)
        self.send("browsingContext.close", context=other)
        wait_for("the page in front again",
                 lambda: self.js("document.visibilityState") == "visible", timeout=30)

    def canvas_point(self, fx, fy):
        """A page point inside frame pixel (fx, fy): Firefox moves the pointer
        to whole CSS pixels, so the first whole one from the pixel's corner."""
        x, y = self.js("""(() => { const c = document.getElementById('canvas');
          const r = c.getBoundingClientRect();
          return [r.left + %d * r.width / c.width, r.top + %d * r.height / c.height];
          })()""" % (fx, fy))
        return math.ceil(x - 1e-6), math.ceil(y - 1e-6)

    def _pointer(self, actions):
        self.send("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": actions}])

    def click(self, fx, fy):
        x, y = self.canvas_point(fx, fy)
        self._pointer([{"type": "pointerMove", "x": x, "y": y},
                       {"type": "pointerDown", "button": 0},
                       {"type": "pointerUp", "button": 0}])

    def move(self, fx, fy):
        x, y = self.canvas_point(fx, fy)
        self._pointer([{"type": "pointerMove", "x": x, "y": y}])

    def close(self):
        if self.ws is not None:
            try:
                self.send("session.end")
            except Exception:
                pass
            try:
                self.ws.close()
            except Exception:
                pass
        self._stop_browser()
