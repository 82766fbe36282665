#!/usr/bin/python3
"""The disk's pages in headless Chromium (DevTools protocol, cdp.py) or Firefox
(WebDriver BiDi, bidi.py), checked against the native programs run headless on
the same disk.

    browser_tests.py [--browser chromium|firefox] --site build/web/site --disk build/disk CASE

CASE: one of the case_ functions below (kelvo_touch in Chromium only). Every
wait is on a condition (a frame shown, a variable set) with a generous upper
bound."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bidi  # noqa: E402
import cdp  # noqa: E402
from cdp import Failure, wait_for  # noqa: E402


def native_shots(disk, program, script, args=(), audio=True, score_file=None, files=None):
    """Runs a native program headless with a script in a scratch copy of the disk;
    returns {shot name: RGB image}, and into `files` the named files of the run
    (paths in its scratch folder: disk/..., config/..., data/...)."""
    work = tempfile.mkdtemp(prefix="vpc-native-")
    try:
        run_dir = os.path.join(work, "disk")
        shutil.copytree(disk, run_dir)
        with open(os.path.join(work, "script.txt"), "w") as f:
            f.write(script)
        env = dict(os.environ, VPC_HEADLESS="1", VPC_INPUT=os.path.join(work, "script.txt"),
                   VPC_SHOTS=os.path.join(work, "shots"), VPC_LIMIT="120",
                   KELVO_SCORE_FILE=score_file or os.path.join(work, "scores.dat"),
                   XDG_DATA_HOME=os.path.join(work, "data"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work)
        if audio:
            env["VPC_AUDIO"] = os.path.join(work, "audio.wav")
        r = subprocess.run([os.path.join(run_dir, program), *args], cwd=run_dir, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
        if r.returncode != 0:
            raise Failure("native %s ended with %d: %s" % (program, r.returncode, r.stderr))
        shots = {}
        folder = os.path.join(work, "shots")
        for name in os.listdir(folder) if os.path.isdir(folder) else []:
            shots[name] = Image.open(os.path.join(folder, name)).convert("RGB")
        for name in files or {}:
            with open(os.path.join(work, name), "rb") as f:
                files[name] = f.read().decode("utf-8", "replace")
        return shots
    finally:
        shutil.rmtree(work, ignore_errors=True)


def differing_pixels(a, b):
    if a.size != b.size:
        return a.size[0] * a.size[1]
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    return sum(1 for v in diff.getdata() if v)


def wait_frame(b, what, image, timeout=90):
    """Waits until the page has presented exactly this frame (by its checksum)."""
    want = cdp.frame_sum(image)
    wait_for(what, lambda: want in b.frame_sums(), timeout=timeout)


def open_page(b, site, page):
    b.goto(site.url + page)
    b.wait_js(page + " running and presenting", "window.Module && Module.vpcReady && "
              "Module.vpcFrames > 0", timeout=90)


def wait_sound(b, what):
    """Waits until the program's sound is heard: non-silent samples played by
    the page's audio graph. A browser with no audio output here never runs a
    graph (Firefox 140 on a machine without sound); then the test pulls the
    samples from the program's mixer itself, as the graph would."""
    if b.plays_audio():
        b.wait_js(what + " in the audio graph",
                  "Module.vpcAudioBlocks > 0 && Module.vpcAudioPeak > 0", timeout=60)
        return
    print("no audio output in this browser: %s taken from the mixer" % what, file=sys.stderr)
    b.wait_js(what + " from the mixer", """(() => {
      const s = Module.vpcRenderAudio(4096);
      return s.some(v => v !== 0); })()""", timeout=60)


def check_no_errors(b):
    b.pump()
    if b.errors:
        raise Failure("console errors:\n  " + "\n  ".join(b.errors))


def region_equal(img, ref, box, mask=None):
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            if mask is not None and (x, y) not in mask:
                continue
            if img.getpixel((x, y)) != ref.getpixel((x, y)):
                return False
    return True


# --- cases -------------------------------------------------------------------

def case_load(b, site, disk):
    b.goto(site.url + "index.html")
    wait_for("the index's screenshots", lambda: b.js(
        "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) && "
        "document.images.length"), timeout=30)
    title = b.js("document.querySelector('h1').textContent")
    if title != "THE TANDRELL DISK":
        raise Failure("index title %r" % title)
    # How to play each program, on the landing page.
    howto = b.js("document.querySelector('.howto') && document.querySelector('.howto')"
                 ".textContent.replace(/\\s+/g, ' ')") or ""
    for needed in ("Kelvo", "Keys:", "Touch:", "Controller:", "Alt fires", "All About Azmel",
                   "Picture show", "any key skips"):
        if needed not in howto:
            raise Failure("the index's how-to-play lacks %r" % needed)
    links = "['COPYING.txt', 'credits.html'].filter(h => !document.querySelector('a[href=\"' + h + '\"]'))"
    if b.js(links):
        raise Failure("the index does not link %s" % b.js(links))
    for page in ("kelvo.html", "azmel.html", "picshow.html"):
        open_page(b, site, page)
        for sel in ("#canvas", "#full", "#mute", "#bar .controls", "#bar a[href='credits.html']"):
            if not b.js("!!document.querySelector(\"%s\")" % sel):
                raise Failure("%s has no %s" % (page, sel))
    # The credits name what the pages are built with, and the licence is served whole.
    b.goto(site.url + "credits.html")
    text = b.js("document.body.textContent.replace(/\\s+/g, ' ')")
    for needed in ("GPL-2.0-or-later", "A. V. Hershey", "James Hurt", "LGPL-2.1-or-later", "zlib"):
        if needed not in text:
            raise Failure("the credits lack %r" % needed)
    licence = b.js("fetch(document.getElementById('licence').href).then(r => r.text())")
    if "GNU GENERAL PUBLIC LICENSE" not in licence or "Version 2, June 1991" not in licence \
            or "END OF TERMS AND CONDITIONS" not in licence:
        raise Failure("the licence link does not lead to the GPL's text: %r" % licence[:200])
    check_no_errors(b)


def case_kelvo_title(b, site, disk):
    ref = native_shots(disk, "kelvo", "at 1.0 shot title.png\nat 1.5 close\n")["title.png"]
    open_page(b, site, "kelvo.html")
    wait_frame(b, "kelvo's title frame", ref)
    shown = b.canvas_image()
    n = differing_pixels(shown, ref)
    if n:
        raise Failure("the canvas differs from the native title in %d pixels" % n)
    check_no_errors(b)


# Pixels of kelvo's HUD labels ("SCORE", "LIVES") that stay put while the map
# scrolls: the letters' bright ones (the map under them matches two frames now
# and then, but not later ones).
def hud_mask(a, c, boxes=((0, 0, 40, 10), (215, 0, 262, 10))):
    mask = set()
    for box in boxes:
        for y in range(box[1], box[3]):
            for x in range(box[0], box[2]):
                p = a.getpixel((x, y))
                if p == c.getpixel((x, y)) and sum(p) > 300:
                    mask.add((x, y))
    return mask


def ship_colours(play):
    """Colours only the ship has (on its pad at the start), with their counts."""
    inside, outside = {}, set()
    for y in range(200):
        for x in range(320):
            p = play.getpixel((x, y))
            if 120 <= x < 160 and 135 <= y < 170:
                inside[p] = inside.get(p, 0) + 1
            else:
                outside.add(p)
    return {p: n for p, n in inside.items() if p not in outside}


def count_colours(img, colours):
    return sum(1 for p in img.getdata() if p in colours)


def start_play(b, disk, start=None):
    """P (or `start`) on kelvo's open page: waits for the HUD and the ship as the
    native game shows them; returns the ship's own colours, that first frame and
    the lives digit (for ship_hit)."""
    shots = native_shots(disk, "kelvo", "at 0.5 press P\nat 2.0 shot a.png\nat 2.5 shot b.png\n"
                         "at 3 close\n")
    a = shots["a.png"]
    mask = hud_mask(a, shots["b.png"])
    # The lives digit's own pixels: a frame without them means the ship was hit
    # (and a new one may start elsewhere).
    lives = (a, hud_mask(a, shots["b.png"], boxes=[LIVES_BOX]))
    ship = ship_colours(a)
    if len(mask) < 60 or len(lives[1]) < 10 or sum(ship.values()) < 8:
        raise Failure("the native reference shows no HUD, lives or ship (%d, %d, %d)" % (
            len(mask), len(lives[1]), len(ship)))
    (start or (lambda: b.press("KeyP")))()

    def flying():
        img = b.canvas_image()
        return (region_equal(img, shots["a.png"], (0, 0, 262, 10), mask)
                and count_colours(img, ship) >= sum(ship.values()) // 2) and img
    return ship, wait_for("the HUD and the ship", flying, timeout=60), lives


def case_kelvo_play(b, site, disk):
    open_page(b, site, "kelvo.html")
    title_frames = b.js("Module.vpcFrames")
    ship, first, _ = start_play(b, disk)
    x0, y0 = ship_pos(first, ship)
    # Up and fire held: the ship climbs and the map scrolls on; then left.
    b.key("ArrowUp", True)
    b.key("AltLeft", True)
    wait_for("the ship to climb", lambda: (ship_pos(b.canvas_image(), ship) or (0, 1e9))[1]
             < y0 - 20, timeout=60)
    b.key("ArrowLeft", True)
    wait_for("the ship to fly left", lambda: (ship_pos(b.canvas_image(), ship) or (1e9, 0))[0]
             < x0 - 20, timeout=60)
    if differing_pixels(b.canvas_image(), first) == 0 or b.js("Module.vpcFrames") <= title_frames:
        raise Failure("the frame did not change in play")
    # Alt fires: the shots' sound reaches the audio graph.
    wait_sound(b, "the shots' sound")
    for k in ("AltLeft", "ArrowLeft", "ArrowUp"):
        b.key(k, False)
    check_no_errors(b)


LIVES_BOX = (296, 2, 312, 12)


def ship_hit(img, lives):
    """Whether the frame shows fewer lives than at the start of play."""
    ref, mask = lives
    return not region_equal(img, ref, LIVES_BOX, mask)


def ship_pos(img, colours):
    """The mean position of the ship's own colours, or None when too few show.
    Only those near their median count: a few pixels of an enemy may share them."""
    at = [(i % img.width, i // img.width) for i, p in enumerate(img.getdata()) if p in colours]
    if len(at) < 4:
        return None
    mx, my = sorted(x for x, _ in at)[len(at) // 2], sorted(y for _, y in at)[len(at) // 2]
    at = [(x, y) for x, y in at if abs(x - mx) <= 16 and abs(y - my) <= 16]
    if not at:
        return None
    return (sum(x for x, _ in at) / len(at), sum(y for _, y in at) / len(at))


def ship_x(img, colours):
    pos = ship_pos(img, colours)
    return pos[0] if pos else None


def case_kelvo_touch(b, site, disk):
    shots = native_shots(disk, "kelvo", "at 0.5 press P\nat 2.0 shot a.png\nat 2.5 close\n")
    ship = ship_colours(shots["a.png"])
    b.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    open_page(b, site, "kelvo.html")
    if not b.js("getComputedStyle(document.getElementById('touch')).display !== 'none'"):
        raise Failure("no on-screen keys on a touch screen")
    b.press("KeyP")
    start = wait_for("the ship", lambda: ship_x(b.canvas_image(), ship), timeout=60)
    x, y = b.js("""(() => { const r = document.querySelector('#touch [data-scan="77"]')
      .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()""")
    # The on-screen right arrow held: the ship flies right.
    b.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    wait_for("the ship to move right", lambda: (ship_x(b.canvas_image(), ship) or 0) > start + 20,
             timeout=60)
    b.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    check_no_errors(b)


class Hit(Exception):
    """The game's enemies hit the ship: what the test was following is gone."""


def wait_still(b, ship, what, frames=20):
    """Waits until the ship has kept its place over `frames` presented frames;
    returns that place."""
    last = [None, None]

    def still():
        n, pos = b.js("Module.vpcFrames"), ship_pos(b.canvas_image(), ship)
        if pos is None or pos != last[1]:
            last[0], last[1] = n, pos
            return False
        return n - last[0] >= frames and pos
    return wait_for(what, still, timeout=60, every=0.1)


# A gamepad of the standard mapping, left alone, that the test moves through window.vpcPad.
FAKE_PAD = """
const pad = {id: 'Test pad (standard)', index: 0, connected: true, mapping: 'standard',
  timestamp: 1, axes: [0, 0, 0, 0],
  buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
window.vpcPad = pad;
Object.defineProperty(Navigator.prototype, 'getGamepads',
  {configurable: true, value: () => { window.vpcPadReads = (window.vpcPadReads || 0) + 1;
                                      return [pad, null, null, null]; }});
"""


def pad_set(b, axes=(0, 0), buttons=()):
    b.js("""(() => { const p = window.vpcPad; p.axes[0] = %g; p.axes[1] = %g;
      p.buttons.forEach((b, i) => { b.pressed = %s.includes(i); b.value = b.pressed ? 1 : 0; });
      p.timestamp++; return true; })()""" % (axes[0], axes[1], list(buttons)))


def shot_sprite(disk):
    """The ship's shot as the native game draws it: {(dx, dy): colour}, from a run
    firing (Alt held) against the same run not firing, in the column above the ship."""
    times = ["1.%d" % i for i in range(1, 10)]
    shot = "".join("at %s shot %s.png\n" % (t, t) for t in times)
    fire = native_shots(disk, "kelvo", "at 0.5 press P\nat 1.0 down Alt\n" + shot + "at 2 close\n",
                        audio=False)
    calm = native_shots(disk, "kelvo", "at 0.5 press P\n" + shot + "at 2 close\n", audio=False)
    ship = ship_colours(calm[times[0] + ".png"])
    best = {}
    for t in times:
        f, c = fire[t + ".png"], calm[t + ".png"]
        sx, sy = ship_pos(c, ship)
        px = {(x, y): f.getpixel((x, y)) for y in range(int(sy) - 80, int(sy) - 12)
              for x in range(int(sx) - 6, int(sx) + 7) if f.getpixel((x, y)) != c.getpixel((x, y))}
        if len(px) > len(best):
            best = px
    if len(best) < 10:
        raise Failure("no shot in the native frames (%d pixels)" % len(best))
    x0, y0 = min(x for x, _ in best), min(y for _, y in best)
    return {(x - x0, y - y0): v for (x, y), v in best.items()}


def shows_sprite(img, sprite):
    (ax, ay), colour = next(iter(sprite.items()))
    w = img.width
    for i, p in enumerate(img.getdata()):
        if p != colour:
            continue
        x, y = i % w - ax, i // w - ay
        if all(0 <= x + dx < w and 0 <= y + dy < img.height and img.getpixel((x + dx, y + dy)) == c
               for (dx, dy), c in sprite.items()):
            return True
    return False


# The pad's moves: what is pushed (stick axes, standard buttons), the way the ship goes.
PAD_MOVES = [
    ("the stick pushed right", (1, 0), (), (1, 0)),
    ("the D-pad's left", (0, 0), (14,), (-1, 0)),
    ("the stick pushed up", (0, -1), (), (0, -1)),
    ("the D-pad's down", (0, 0), (13,), (0, 1)),
]


def case_kelvo_gamepad(b, site, disk):
    sprite = shot_sprite(disk)
    b.preload(FAKE_PAD)
    # The moves take a few seconds of play; should the first enemies hit the
    # ship meanwhile, a new game starts over.
    for attempt in range(3):
        try:
            return pad_flight(b, site, disk, sprite)
        except Hit as e:
            print("attempt %d: %s" % (attempt + 1, e), file=sys.stderr)
    raise Failure("the ship was hit in every attempt")


def pad_flight(b, site, disk, sprite):
    open_page(b, site, "kelvo.html")
    ship, _, lives = start_play(b, disk)
    fired = []

    def pos():
        img = b.canvas_image()
        fired.append(shows_sprite(img, sprite))
        if ship_hit(img, lives):
            raise Hit("the ship was hit before the pad's moves were done")
        return ship_pos(img, ship)
    for what, axes, buttons, (dx, dy) in PAD_MOVES:
        x0, y0 = wait_still(b, ship, "the ship at rest before " + what)
        pad_set(b, axes, buttons)
        wait_for("the ship to follow " + what, lambda: (lambda p: p and (
            (p[0] - x0) * dx + (p[1] - y0) * dy) >= 15)(pos()), timeout=60)
        pad_set(b)
    wait_still(b, ship, "the ship to stop with the pad let go")
    if any(fired):
        raise Failure("a shot showed before the pad's button was pressed")
    # Button 0 (the bottom face button) fires.
    pad_set(b, buttons=(0,))
    wait_for("a shot from the pad's button", lambda: shows_sprite(b.canvas_image(), sprite),
             timeout=60)
    pad_set(b)
    check_no_errors(b)


def leave_by_blur(b):
    # What the window gets when the user turns to another program (headless
    # windows never lose focus themselves).
    b.js("window.dispatchEvent(new FocusEvent('blur'))")


def leave_by_tab(b):
    b.hide_behind_tab()


# How a page is left while a key is held there: the key's release goes elsewhere.
LEAVES = {"blur": leave_by_blur, "hidden": leave_by_tab}


def case_kelvo_leave(b, site, disk):
    for how, leave in LEAVES.items():
        open_page(b, site, "kelvo.html")
        ship, first, lives = start_play(b, disk)
        x0 = ship_pos(first, ship)[0]
        b.key("ArrowLeft", True)
        wait_for("the ship to fly left (%s)" % how,
                 lambda: (ship_pos(b.canvas_image(), ship) or (1e9, 0))[0] < x0 - 12, timeout=60)
        leave(b)
        # The game waits under the pause mark; Pause goes on.
        wait_for("the pause mark (%s)" % how, lambda: region_equal(
            b.canvas_image(), pause_ref(disk), PAUSE_BOX), timeout=60)
        b.press("Pause")
        # The left arrow's release never came. Were it still held, the right
        # arrow would only cancel it and the ship would not move.
        x1 = wait_for("the ship", lambda: ship_pos(b.canvas_image(), ship), timeout=60)[0]
        b.key("ArrowRight", True)
        seen = []

        def flew_right():
            img = b.canvas_image()
            seen.append(img)
            return ship_hit(img, lives) or (ship_pos(img, ship) or (0, 0))[0] > x1 + 15
        wait_for("the ship to fly right after the page was left (%s)" % how, flew_right,
                 timeout=60)
        if ship_hit(seen[-1], lives):
            raise Failure("the ship did not fly right, then was hit (%s)" % how)
        b.key("ArrowRight", False)
        b.key("ArrowLeft", False)
        check_no_errors(b)


PAGES = ("kelvo.html", "azmel.html", "picshow.html")


def case_no_wasm(b, site, disk):
    b.preload("delete window.WebAssembly;")
    for page in PAGES:
        b.goto(site.url + page)
        text = b.wait_js(page + "'s message", """(() => {
          const m = document.getElementById('message');
          return !m.hidden && m.getBoundingClientRect().height > 0 && m.textContent; })()""", 30)
        if "WebAssembly" not in text:
            raise Failure("%s says %r" % (page, text))
        if b.js("document.getElementById('screen').getBoundingClientRect().height"):
            raise Failure(page + " shows its empty screen above the message")
    check_no_errors(b)


def case_no_audio(b, site, disk):
    b.preload("delete window.AudioContext; delete window.webkitAudioContext;")
    open_page(b, site, "kelvo.html")
    note = b.js("(() => { const n = document.getElementById('note'); "
                "return !n.hidden && n.getBoundingClientRect().height > 0 && n.textContent; })()")
    if note != "This browser has no Web Audio: Kelvo runs without sound.":
        raise Failure("the page's note: %r" % note)
    ship, first, _ = start_play(b, disk)
    x0 = ship_pos(first, ship)[0]
    b.key("ArrowRight", True)
    wait_for("the ship to fly right", lambda: (ship_pos(b.canvas_image(), ship) or (0, 0))[0]
             > x0 + 20, timeout=60)
    b.key("ArrowRight", False)
    if b.js("!!Module.vpcAudio"):
        raise Failure("an audio graph without Web Audio")
    check_no_errors(b)


def case_azmel_quit(b, site, disk):
    s = native_shots(disk, "azmel", AZMEL_SCRIPT.replace(
        "at 5.0 mouse 150 460", "at 5.0 mouse 460 463").replace("at 6.0 shot players.png",
                                                                 "at 6.0 shot end.png"))
    open_page(b, site, "azmel.html")
    for shot, at in (("question.png", (220, 276)), ("title.png", (220, 276)),
                     ("menu.png", (460, 463)), ("end.png", (320, 240))):
        wait_frame(b, shot, s[shot])
        b.click(*at)  # Yes, on, Quit, and on past the closing picture
    wait_for("the index after Quit", lambda: at_index(b), timeout=60)
    check_no_errors(b)


SEED_TABLE = "".join("%-20s %d\n" % ("Seed %d" % i, 0) for i in range(1, 11))


def white_in_score(img):
    return frozenset((x, y) for x in range(40, 120) for y in range(0, 14)
                     if img.getpixel((x, y)) == (255, 255, 255))


def seed_table(b, site):
    """A table of zeros in the page's store: any points at all earn a place in it."""
    open_page(b, site, "kelvo.html")
    b.js("""new Promise(done => {
      try { FS.mkdir('/persist/data'); } catch (e) {}
      try { FS.mkdir('/persist/data/kelvo'); } catch (e) {}
      FS.writeFile('/persist/data/kelvo/ZUBSCORE.DAT', %r);
      FS.syncfs(false, () => done(true)); })""" % SEED_TABLE)


def score_points(b, disk, steer):
    """Weaves left and right in play, firing, until the score shows points:
    its digits are the only white in the panel's middle, and stay while
    bullets pass. steer(-1 | 1) flies that way firing, steer(0) lets go."""
    play = native_shots(disk, "kelvo", "at 0.5 press P\nat 2.0 shot play.png\nat 2.5 close\n")[
        "play.png"]
    zero = white_in_score(play)
    side = [-1]
    seen = [None]
    steer(side[0])

    def scored():
        now = white_in_score(b.canvas_image())
        steady = now == seen[0]
        seen[0] = now
        if steady and len(now) > len(zero) and now != zero:
            return True
        side[0] = -side[0]
        steer(side[0])
        return False
    wait_for("points on the score panel", scored, timeout=240, every=0.4)
    steer(0)


def key_steer(b):
    held = []

    def steer(way):
        for k in held:
            b.key(k, False)
        held[:] = [] if not way else ["AltLeft", "ArrowLeft" if way < 0 else "ArrowRight"]
        for k in held:
            b.key(k, True)
    return steer


def case_kelvo_score(b, site, disk):
    seed_table(b, site)
    open_page(b, site, "kelvo.html")
    b.press("KeyP")
    score_points(b, disk, key_steer(b))
    to_name_entry(b, disk, lambda: b.press("Escape"), lambda: b.press("KeyY"))
    entry_sums = len(b.frame_sums())
    b.type_text("Web 1")
    b.press("Enter")
    title = native_shots(disk, "kelvo", "at 1.0 shot t.png\nat 1.5 close\n")["t.png"]
    wait_for("the title after the entry", lambda: cdp.frame_sum(title) in b.frame_sums()[
        entry_sums:], timeout=60)
    b.press("KeyQ")
    # Q saves the table and ends the game: the page goes back to the index.
    wait_for("the index after Q", lambda: at_index(b), timeout=60)
    open_page(b, site, "kelvo.html")
    saved = b.js("FS.readFile('/persist/data/kelvo/ZUBSCORE.DAT', {encoding: 'utf8'})")
    if "Web 1" not in saved:
        raise Failure("the saved table has no entry for Web 1:\n" + saved)
    # The reloaded game shows the table as the native program shows that file.
    with tempfile.NamedTemporaryFile("w", suffix=".dat", delete=False) as f:
        f.write(saved)
    try:
        ref = native_shots(disk, "kelvo", "at 1.0 press S\nat 2.0 shot table.png\nat 2.5 close\n",
                           score_file=f.name)["table.png"]
    finally:
        os.unlink(f.name)
    b.press("KeyS")
    wait_frame(b, "the high-score table with Web 1", ref, timeout=60)
    check_no_errors(b)


def to_name_entry(b, disk, ask, yes):
    """From play with points: asks to quit, answers Yes and waits for the name entry."""
    asked = len(b.frame_sums())
    ask()
    wait_for("the quit question", lambda: len(b.frame_sums()) > asked, timeout=30)
    yes()
    # The entry screen is up once the frames settle on the table.
    wait_for("the name entry's table", lambda: region_equal(
        b.canvas_image(), native_table_header(disk), (0, 0, 320, 12)), timeout=60)


_header = {}


def native_table_header(disk):
    if "t" not in _header:
        _header["t"] = native_shots(disk, "kelvo", "at 1.0 press S\nat 2.0 shot t.png\n"
                                    "at 2.5 close\n")["t.png"]
    return _header["t"]


AZMEL_SCRIPT = """at 1.0 shot question.png
at 1.2 mouse 220 276
at 1.3 click left
at 3.0 shot title.png
at 3.5 click left
at 4.5 shot menu.png
at 5.0 mouse 150 460
at 5.1 click left
at 6.0 shot players.png
at 6.5 press 2
at 8.0 shot board.png
at 9 close
"""


def case_azmel(b, site, disk):
    s = native_shots(disk, "azmel", AZMEL_SCRIPT)
    open_page(b, site, "azmel.html")
    wait_frame(b, "the music question", s["question.png"])
    b.click(220, 276)  # Yes: the FM music
    wait_frame(b, "the title picture", s["title.png"])
    b.click(220, 276)
    wait_frame(b, "the main menu", s["menu.png"])
    b.click(150, 460)  # Board Game
    wait_frame(b, "the player-count question", s["players.png"])
    b.press("Digit2")
    wait_frame(b, "the board with two players", s["board.png"])
    wait_sound(b, "the FM music")
    check_no_errors(b)


def case_azmel_settings(b, site, disk):
    # On the setup screen: True/False questions, then Disk saves azmel.ini.
    script = AZMEL_SCRIPT.replace("at 9 close\n", "at 8.5 mouse 232 348\nat 8.6 click left\n"
                                  "at 10.0 shot setup.png\nat 10.5 mouse 503 187\n"
                                  "at 10.6 click left\nat 11.5 mouse 493 371\n"
                                  "at 11.6 click left\nat 13 close\n")
    files = {"config/azmel/azmel.ini": None}
    s = native_shots(disk, "azmel", script, files=files)
    open_page(b, site, "azmel.html")
    for shot, at in (("question.png", (220, 276)), ("title.png", (220, 276)),
                     ("menu.png", (150, 460))):
        wait_frame(b, shot, s[shot])
        b.click(*at)
    wait_frame(b, "the player-count question", s["players.png"])
    b.press("Digit2")
    wait_frame(b, "the board", s["board.png"])
    b.click(232, 348)
    wait_frame(b, "the setup screen", s["setup.png"])
    saves = b.js("Module.vpcSaves")
    b.click(503, 187)
    b.click(493, 371)
    b.wait_js("azmel.ini handed to the browser's store", "Module.vpcSaves > %d" % saves, 60)
    open_page(b, site, "azmel.html")
    restored = b.js("FS.readFile('/persist/config/azmel/azmel.ini', {encoding: 'utf8'})")
    if restored != files["config/azmel/azmel.ini"]:
        raise Failure("azmel.ini after a reload:\n%r\nthe native program saved:\n%r" % (
            restored, files["config/azmel/azmel.ini"]))
    check_no_errors(b)


PICTURES = [("2", "main.pcx"), ("1", "neon2.pic"), ("2", "gclear.pcx"), ("1", "azmel4.pic")]


def case_picshow(b, site, disk):
    refs = [native_shots(disk, "picshow", "at 1.0 shot p.png\n", args=a, audio=False)["p.png"]
            for a in PICTURES]
    open_page(b, site, "picshow.html")
    # Each picture ends its run and the page moves on to the next one; each
    # shows for two seconds, so it is looked up among all the tab's frames.
    for name, ref in zip((p[1] for p in PICTURES), refs):
        want = cdp.frame_sum(ref)
        wait_for(name + " on the canvas", lambda: want in b.tab_frame_sums(), timeout=90)
    wait_for("the index after the show", lambda: at_index(b), timeout=60)
    check_no_errors(b)


# --- what players do (saved choices, Back, pause, keys, screens, loading) ----

def case_saved_mute(b, site, disk):
    open_page(b, site, "kelvo.html")
    b.js("localStorage.setItem('vpc-muted', '1')")
    open_page(b, site, "kelvo.html")
    # The saved choice holds from the audio graph's start, before any key.
    state = b.wait_js("the audio graph", "Module.vpcAudio && [Module.vpcAudio.gain.gain.value, "
                      "document.getElementById('mute').textContent]", timeout=60)
    if state != [0, "Sound on"]:
        raise Failure("after a reload with sound off saved: gain and button %r" % state)
    b.click(0, 0)  # the player's first press: the browser lets the graph play
    b.js("document.getElementById('mute').click()")
    state = b.js("[Module.vpcAudio.gain.gain.value, document.getElementById('mute').textContent, "
                 "localStorage.getItem('vpc-muted')]")
    if state != [1, "Mute", "0"]:
        raise Failure("sound on again: gain, button and saved choice %r" % state)
    check_no_errors(b)


def at_index(b):
    """The index shown and loaded whole (Firefox reports the loads of a page
    left before its end as errors)."""
    return b.js("document.readyState === 'complete' && location.pathname") == "/index.html"


def mark_page(b):
    """Marks the document shown now: a new one (or one restored from the
    back/forward cache of before) lacks the mark."""
    b.js("window.vpcMark = 1")


def go_back(b):
    b.js("setTimeout(() => history.back(), 0), true")
    wait_for("the page before", lambda: b.js("!window.vpcMark && document.readyState === "
                                             "'complete' && location.pathname"), timeout=60)
    return b.js("location.pathname")


def case_back(b, site, disk):
    # Q on kelvo's title ends it and the page goes to the index in place of
    # kelvo's: Back then leads to the page before kelvo, not to a dead program.
    b.goto(site.url + "index.html")
    open_page(b, site, "kelvo.html")
    entries = b.js("history.length")
    mark_page(b)
    b.press("KeyQ")
    wait_for("the index after Q", lambda: not b.js("!!window.vpcMark") and at_index(b),
             timeout=60)
    if b.js("history.length") != entries:
        raise Failure("leaving kelvo added a history entry (%d, was %d)" % (
            b.js("history.length"), entries))
    mark_page(b)
    back = go_back(b)
    if back != "/index.html":
        raise Failure("Back after Q showed %s" % back)
    # The picture show moves from picture to picture and back to the index in place.
    open_page(b, site, "picshow.html")
    entries = b.js("history.length")
    wait_for("the index after the show", lambda: at_index(b), timeout=90)
    if b.js("history.length") != entries:
        raise Failure("the picture show added %d history entries" % (
            b.js("history.length") - entries))
    # A page whose program ended, kept by the browser and shown again by Back
    # (here the end's move to the index is held back, as while a save is still
    # on its way), runs its program again.
    open_page(b, site, "kelvo.html")
    b.js("Module.vpcOnEnd = function () {}, true")
    b.press("KeyQ")
    b.wait_js("kelvo's end", "Module.vpcEnded !== undefined", timeout=60)
    mark_page(b)
    b.js("document.querySelector('#bar a[href=\"index.html\"]').click(), true")
    wait_for("the index", lambda: not b.js("!!window.vpcMark") and at_index(b), timeout=60)
    mark_page(b)
    b.js("setTimeout(() => history.back(), 0), true")
    b.wait_js("kelvo running again after Back", "location.pathname === '/kelvo.html' && "
              "window.Module && Module.vpcReady && Module.vpcEnded === undefined && "
              "Module.vpcFrames > 0", timeout=90)
    check_no_errors(b)


# Where the pause mark stands on a 320 x 200 frame: its box, as the window draws it.
PAUSE_BOX = (140, 93, 181, 106)


_pause = {}


def pause_ref(disk):
    """The native game paused by a focus lost: its frame, with the pause mark."""
    if "p" not in _pause:
        ref = native_shots(disk, "kelvo", "at 0.5 press P\nat 2.0 focus lost\nat 2.5 shot p.png\n"
                           "at 3 close\n", audio=False)["p.png"]
        # The box: a black field with a white rim, where a frame shows nothing like it.
        if ref.getpixel((PAUSE_BOX[0], PAUSE_BOX[1])) != (255, 255, 255) or \
                ref.getpixel((PAUSE_BOX[0] + 2, PAUSE_BOX[1] + 2)) != (0, 0, 0):
            raise Failure("the native program's pause box is not at %s" % (PAUSE_BOX,))
        _pause["p"] = ref
    return _pause["p"]


def case_kelvo_pause(b, site, disk):
    ref = pause_ref(disk)

    def paused():
        return region_equal(b.canvas_image(), ref, PAUSE_BOX)
    open_page(b, site, "kelvo.html")
    ship, first, lives = start_play(b, disk)
    # Another window takes the focus: the game stops under the mark.
    leave_by_blur(b)
    wait_for("the pause mark after the focus went", paused, timeout=60)
    frames = b.js("Module.vpcFrames")
    # A key resumes (and does nothing else); Pause pauses and resumes.
    b.press("Space")
    wait_for("play again after a key", lambda: not paused(), timeout=60)
    if b.js("Module.vpcFrames") <= frames:
        raise Failure("no frame after the key that ended the pause")
    for what, want in (("Pause", True), ("Pause again", False)):
        b.press("Pause")
        wait_for("the mark after " + what, lambda: paused() == want, timeout=60)
    # The page hidden behind another tab pauses too.
    b.hide_behind_tab()
    wait_for("the pause mark after the page was hidden", paused, timeout=60)
    b.press("Pause")
    wait_for("play again after Pause", lambda: not paused(), timeout=60)
    check_no_errors(b)


KEY_LOG = """(() => { if (!window.vpcKeys) { window.vpcKeys = [];
  document.addEventListener('keydown', e => window.vpcKeys.push(
    [e.code, e.ctrlKey, e.defaultPrevented])); } return true; })()"""

# The browser's own keys, which the page must leave to it: (code, with Ctrl).
BROWSER_KEYS = [("F5", False), ("F11", False), ("KeyR", True), ("KeyL", True),
                ("Equal", True), ("Minus", True)]


def case_keys(b, site, disk):
    open_page(b, site, "kelvo.html")
    for code, ctrl in BROWSER_KEYS + [("ArrowDown", False)]:
        b.js("document.getElementById('canvas').focus(), " + KEY_LOG)
        mark_page(b)
        b.press_with_ctrl(code) if ctrl else b.press(code)

        def seen():
            if not b.js("!!window.vpcMark"):
                return "reloaded"  # the browser did what the key asks of it
            log = [k for k in b.js("window.vpcKeys") if k[0] == code]
            return log and ("prevented" if log[-1][2] else "passed")
        got = wait_for("the page's answer to " + code, seen, timeout=30)
        if got == "reloaded":
            open_page(b, site, "kelvo.html")
        want = "prevented" if code == "ArrowDown" else ("passed", "reloaded")
        if got not in want:
            raise Failure("%s%s: %s (the page should %s it)" % (
                "Ctrl+" if ctrl else "", code, got,
                "keep" if code == "ArrowDown" else "pass on"))
    label = b.js("document.getElementById('canvas').getAttribute('aria-label') || ''")
    if not label.startswith("Kelvo"):
        raise Failure("the canvas has no accessible name: %r" % label)
    line = b.js("document.querySelector('#bar .controls').textContent")
    if "Alt fires" not in line or "full screen" not in line:
        raise Failure("the control line does not say Alt fires and what Esc does: %r" % line)
    # Tab leaves the canvas for the buttons; Enter and Space press them there.
    # (Firefox stops at the scrollable control line first.)
    b.js("document.getElementById('canvas').focus(), true")
    focused = "canvas"
    for _ in range(2):
        b.press("Tab")
        focused = wait_for("the focus to move on from " + focused, lambda: b.js(
            "document.activeElement && document.activeElement.id !== %r && "
            "document.activeElement.id" % focused), timeout=30)
        if focused == "full":
            break
    if focused != "full":
        raise Failure("Tab moved the focus to %r, not to the buttons" % focused)
    b.js("document.getElementById('mute').focus(), true")
    if not b.js("document.hasFocus()"):
        # Headless Firefox's window never has the focus, and a document
        # without it presses no button from the keyboard, on any page.
        print("the document has no focus: Enter and Space on a button not tried",
              file=sys.stderr)
        check_no_errors(b)
        return
    for k, want in (("Enter", "Sound on"), ("Space", "Mute")):
        b.press(k)
        wait_for("%s to press the focused Mute button" % k, lambda: b.js(
            "document.getElementById('mute').textContent") == want, timeout=30)
    check_no_errors(b)


def case_fullscreen_esc(b, site, disk):
    # Chromium locks Esc in full screen: the quit dialog's key reaches the game.
    open_page(b, site, "kelvo.html")
    start_play(b, disk)
    b.click_element("#full")
    b.wait_js("full screen", "!!document.fullscreenElement", timeout=30)
    b.js("document.getElementById('canvas').focus(), " + KEY_LOG)
    b.press("Escape")
    wait_for("Esc on the page", lambda: [k for k in b.js("window.vpcKeys") if k[0] == "Escape"],
             timeout=30)
    if not b.js("!!document.fullscreenElement"):
        raise Failure("Esc left full screen instead of reaching the game")
    # Full screen is the largest 4:3 fit (once the window has its new size).
    def largest_fit():
        l, t, r, bt = canvas_box(b)
        room = b.js("[window.innerWidth, window.innerHeight]")
        seen[:] = [room, r - l, bt - t]
        return abs(min(room[0], room[1] * 4 / 3) - (r - l)) <= 1 and \
            abs((r - l) / (bt - t) - 4 / 3) <= 0.01
    seen = []
    try:
        wait_for("the largest fit in full screen", largest_fit, timeout=30)
    except Failure:
        raise Failure("in full screen (%dx%d) the canvas is %sx%s" % (
            seen[0][0], seen[0][1], seen[1], seen[2]))
    if "holding Esc leaves full screen" not in b.js("document.getElementById('esc').textContent"):
        raise Failure("the control line does not say how to leave full screen")
    check_no_errors(b)


def canvas_box(b):
    return b.js("""(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom]; })()""")


def check_fits(b, what, width, height):
    """The canvas inside the window, at 4:3, with the control line below it in view too."""
    l, t, r, bt = canvas_box(b)
    bar = b.js("document.getElementById('bar').getBoundingClientRect().bottom")
    if l < -0.5 or t < -0.5 or r > width + 0.5 or bar > height + 0.5:
        raise Failure("%s: the canvas at %s and the control line's bottom at %s in %dx%d" % (
            what, [l, t, r, bt], bar, width, height))
    if abs((r - l) / (bt - t) - 4 / 3) > 0.01:
        raise Failure("%s: the canvas is %sx%s, not 4:3" % (what, r - l, bt - t))
    if r - l < 0.8 * min(width - 16, (height - (bar - bt)) * 4 / 3 - 16):
        raise Failure("%s: the canvas is only %s wide" % (what, r - l))


def case_small_screens(b, site, disk):
    s = native_shots(disk, "azmel", AZMEL_SCRIPT)
    b.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    # A phone upright: azmel's 640-pixel frame below its own size, played with taps.
    b.set_screen(390, 844, 3, mobile=True)
    open_page(b, site, "azmel.html")
    wait_frame(b, "the music question", s["question.png"])
    check_fits(b, "azmel upright", 390, 844)
    b.tap(*b.canvas_point(220, 276))  # Yes
    wait_frame(b, "the title picture after a tap", s["title.png"])
    b.tap(*b.canvas_point(220, 276))
    wait_frame(b, "the main menu after a tap", s["menu.png"])
    # Turned on its side: the whole menu and its buttons in view.
    b.set_screen(844, 390, 3, mobile=True)
    wait_for("the canvas to fit the turned phone", lambda: canvas_box(b)[3] <= 390, timeout=30)
    check_fits(b, "azmel on its side", 844, 390)
    b.tap(*b.canvas_point(150, 460))  # Board Game
    wait_frame(b, "the player-count question after a tap", s["players.png"])
    # Kelvo with its touch keys on the smallest phone.
    b.set_screen(320, 568, 2, mobile=True)
    open_page(b, site, "kelvo.html")
    check_fits(b, "kelvo on a 320-pixel phone", 320, 568)
    # A desktop at 125 %: every frame pixel the same whole number of device pixels wide.
    b.send("Emulation.setTouchEmulationEnabled", enabled=False)
    b.set_screen(1280, 1024, 1.25)
    open_page(b, site, "kelvo.html")
    l, t, r, bt = canvas_box(b)
    per = (r - l) * 1.25 / 320
    if abs(per - round(per)) > 1e-6:
        raise Failure("at a ratio of 1.25 a frame pixel is %s device pixels wide" % per)
    check_no_errors(b)


def case_file_url(b, site, disk):
    for page in PAGES:
        b.goto("file://" + os.path.abspath(site.folder) + "/" + page)
        text = b.wait_js(page + "'s message", """(() => {
          const m = document.getElementById('message');
          return !m.hidden && m.getBoundingClientRect().height > 0 && m.textContent; })()""", 30)
        if "served over HTTP" not in text or "./setup.sh serve" not in text:
            raise Failure("%s from a file says %r" % (page, text))


def case_one_pack(b, site, disk):
    packs = [f for f in os.listdir(site.folder) if f.endswith(".data")]
    if packs != ["disk.data"]:
        raise Failure("the site's data packs: %s" % packs)
    for page in PAGES:
        open_page(b, site, page)
        got = b.js("performance.getEntriesByType('resource').map(e => e.name)"
                   ".filter(n => /\\.data$/.test(n))")
        if got != [site.url + "disk.data"]:
            raise Failure("%s loaded the packs %s" % (page, got))
    check_no_errors(b)


class HeldPack(cdp.QuietHandler):
    """Sends the data pack's first half, then waits for `release`: a slow link."""
    release = None

    def send_head(self):
        if not self.path.startswith("/disk.data"):
            return super().send_head()
        with open(self.translate_path(self.path), "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        try:
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            HeldPack.release.wait(120)
            self.wfile.write(data[len(data) // 2:])
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser went first (a failed case)
        return None


def case_progress(b, site, disk):
    import re
    import threading
    HeldPack.release = threading.Event()
    held = cdp.Site(site.folder, HeldPack)
    try:
        b.goto(held.url + "kelvo.html")
        # The line counts up to the half that has come, and stays there.
        text = b.wait_js("the progress line past 0%", """(() => {
          const p = document.getElementById('progress');
          return !p.hidden && p.getBoundingClientRect().height > 0 &&
            /[1-9][0-9]*%/.test(p.textContent) && p.textContent; })()""", timeout=60)
        m = re.match(r"Loading Kelvo: (\d+)% of 0\.\d MB$", text)
        if not m or not 0 < int(m.group(1)) < 100:
            raise Failure("the progress line halfway: %r" % text)
        HeldPack.release.set()
        b.wait_js("kelvo running", "Module.vpcReady && Module.vpcFrames > 0", timeout=90)
        b.wait_js("the progress line gone", "document.getElementById('progress').hidden", 30)
    finally:
        HeldPack.release.set()
        held.close()
    check_no_errors(b)


def case_serve(b, site, disk):
    """web/serve.py sends what compresses well gzipped, and the rest as it is."""
    import gzip
    import urllib.request
    total = [0, 0]
    for name in ("kelvo.wasm", "disk.data", "kelvo.js", "index.html"):
        with open(os.path.join(site.folder, name), "rb") as f:
            plain = f.read()
        req = urllib.request.Request(site.url + name, headers={"Accept-Encoding": "gzip"})
        with urllib.request.urlopen(req, timeout=30) as r:
            body, enc = r.read(), r.headers.get("Content-Encoding")
        if enc != "gzip" or gzip.decompress(body) != plain:
            raise Failure("%s: Content-Encoding %r, the body %s the file" % (
                name, enc, "is" if body == plain else "is not"))
        with urllib.request.urlopen(site.url + name, timeout=30) as r:
            if r.headers.get("Content-Encoding") or r.read() != plain:
                raise Failure("%s not sent as it is to a client without gzip" % name)
        total[0] += len(plain)
        total[1] += len(body)
    print("served %d bytes as %d gzipped" % tuple(total))


def sw_version(folder):
    import re
    with open(os.path.join(folder, "sw.js")) as f:
        return re.search(r"var CACHE = '(vpc-[0-9a-f]+)'", f.read()).group(1)


def wait_cached(b, version):
    b.wait_js("the service worker in control", "navigator.serviceWorker.ready.then(r => "
              "!!r.active && !!navigator.serviceWorker.controller)", timeout=60)
    wait_for("the cache of this build alone", lambda: b.js("caches.keys()") == [version],
             timeout=60)


def case_offline(b, site, disk):
    # A copy of the site, to play a new build's arrival on.
    work = tempfile.mkdtemp(prefix="vpc-offline-")
    folder = os.path.join(work, "site")
    shutil.copytree(site.folder, folder)
    served = cdp.Site(folder)
    try:
        b.goto(served.url + "index.html")
        wait_cached(b, sw_version(folder))
        # The manifest's icons are there at the sizes it names.
        bad = b.js("""fetch('site.webmanifest').then(r => r.json()).then(m => {
          if (!m.icons || !m.icons.length) return ['no icons'];
          return Promise.all(m.icons.map(i => new Promise(done => {
            const img = new Image();
            img.onload = () => done(img.naturalWidth + 'x' + img.naturalHeight === i.sizes ? ''
              : i.src + ' is ' + img.naturalWidth + 'x' + img.naturalHeight);
            img.onerror = () => done(i.src + ' does not load');
            img.src = i.src; }))).then(r => r.filter(x => x)); })""")
        if bad:
            raise Failure("the manifest's icons: %s" % bad)
        if isinstance(b, cdp.Browser):
            errors = b.send("Page.getInstallabilityErrors").get("installabilityErrors")
            if errors:
                raise Failure("Chromium would not install the site: %s" % errors)
        # A new build: another file, so another cache, which replaces the old one.
        with open(os.path.join(folder, "site.css"), "a") as f:
            f.write("/* the next build */\n")
        subprocess.run(["cmake", "-DSITE=" + folder, "-DIN=" + os.path.join(WEB, "shell", "sw.js"),
                        "-P", os.path.join(WEB, "..", "cmake", "web_offline.cmake")], check=True)
        b.goto(served.url + "index.html")
        wait_cached(b, sw_version(folder))
        # The server gone: every page still plays, from the cache.
        url = served.url
        served.close()
        served = None
        for page in ("kelvo.html", "azmel.html", "picshow.html?n=1"):
            b.goto(url + page)
            b.wait_js(page + " running offline", "window.Module && Module.vpcReady && "
                      "Module.vpcFrames > 0", timeout=90)
    finally:
        if served:
            served.close()
        shutil.rmtree(work, ignore_errors=True)
    check_no_errors(b)


def case_picshow_keys(b, site, disk):
    refs = [native_shots(disk, "picshow", "at 1.0 shot p.png\n", args=a, audio=False)["p.png"]
            for a in PICTURES]
    # A key skips a picture; should a picture end by its time before the key
    # comes (a slow machine), the show is watched again.
    for attempt in range(3):
        if attempt:
            b.js("sessionStorage.clear(), true")
        open_page(b, site, "picshow.html")
        sizes = set()
        for n, ref in enumerate(refs):
            want = cdp.frame_sum(ref)
            wait_for("picture %d on the canvas" % (n + 1), lambda: want in b.tab_frame_sums(),
                     timeout=90)
            box = canvas_box(b)
            sizes.add((round(box[2] - box[0], 3), round(box[3] - box[1], 3)))
            b.press("Space")
        wait_for("the index after the show", lambda: at_index(b), timeout=60)
        ends = b.js("sessionStorage.getItem('vpcEnds') || ''").split()
        if ends == ["2"] * 4:
            break
        print("attempt %d: the pictures ended with %s" % (attempt + 1, ends), file=sys.stderr)
    else:
        raise Failure("a key never ended every picture")
    if len(sizes) != 1:
        raise Failure("the canvas changed its size between the pictures: %s" % sizes)
    check_no_errors(b)


WEB = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def saved_table(b, site):
    open_page(b, site, "kelvo.html")
    return b.js("FS.readFile('/persist/data/kelvo/ZUBSCORE.DAT', {encoding: 'utf8'})")


def reload_after_save(b):
    """Enter ends the name entry, and the page reloads in the same moment the
    program hands its save to the page."""
    b.js("""(() => { const saved = Module.vpcSaved; window.vpcOldPage = true;
      Module.vpcSaved = p => { saved(p); location.reload(); }; return true; })()""")
    b.press("Enter")


def reload_while_busy(b):
    """Enter ends the name entry; the reload is asked for right after the
    program hands its save to the page, while the page's thread is kept busy
    (a slow phone): once the save returns, the reload is ready to replace the
    page before the page has another turn."""
    b.send("Runtime.addBinding", name="vpcSavedNow")
    b.js("""(() => { const saved = Module.vpcSaved; window.vpcOldPage = true;
      Module.vpcSaved = p => { saved(p); vpcSavedNow(p);
        for (const end = Date.now() + 5000; Date.now() < end;) {} };
      return true; })()""")
    b.press("Enter")
    saved = []
    keep = b._event

    def event(msg):
        if msg.get("method") == "Runtime.bindingCalled":
            saved.append(msg["params"]["payload"])
        keep(msg)
    b._event = event
    try:
        b.ws.settimeout(90)
        while not saved:
            b._event(json.loads(b.ws.recv()))
    finally:
        b._event = keep
        b.ws.settimeout(None)
    b.send("Page.reload")


def save_then_leave(b, site, disk, leave):
    seed_table(b, site)
    open_page(b, site, "kelvo.html")
    b.press("KeyP")
    score_points(b, disk, key_steer(b))
    to_name_entry(b, disk, lambda: b.press("Escape"), lambda: b.press("KeyY"))
    b.type_text("Web 2")
    leave(b)  # as Enter ends the entry
    b.wait_js("the page started again after the save", "!window.vpcOldPage && window.Module && "
              "Module.vpcReady", timeout=90)
    table = b.js("FS.readFile('/persist/data/kelvo/ZUBSCORE.DAT', {encoding: 'utf8'})")
    if not any(line.startswith("Web 2 ") for line in table.splitlines()):
        raise Failure("the table after the page was left at once has no Web 2:\n" + table)


def case_kelvo_save_reload(b, site, disk):
    save_then_leave(b, site, disk, reload_after_save)
    check_no_errors(b)


def case_kelvo_save_busy(b, site, disk):
    save_then_leave(b, site, disk, reload_while_busy)


def pad_press(b, buttons=(), axes=(0, 0), until=None, what="", timeout=60):
    """Holds the pad's buttons (and stick) until `until()` (else until the
    program has read the pad twice), then lets go the same way."""
    def read_twice():
        n = b.js("window.vpcPadReads || 0")
        wait_for("the program to read the pad", lambda: b.js("window.vpcPadReads || 0") >= n + 2,
                 timeout=30)
    pad_set(b, axes, buttons)
    if until:
        wait_for(what, until, timeout=timeout)
    else:
        read_twice()
    pad_set(b)
    read_twice()


def pad_steer(b):
    def steer(way):
        pad_set(b, (way, 0), (0,) if way else ())  # A fires
    return steer


def case_kelvo_pad_entry(b, site, disk):
    seed_table(b, site)
    b.preload(FAKE_PAD)
    open_page(b, site, "kelvo.html")
    title = native_shots(disk, "kelvo", "at 1.0 shot t.png\nat 1.5 close\n")["t.png"]
    wait_frame(b, "kelvo's title", title)
    # Start on the title: P. The ship flies by the stick and A fires.
    start_play(b, disk, start=lambda: pad_press(b, (9,)))
    score_points(b, disk, pad_steer(b))
    # B asks to quit, A answers Yes.
    to_name_entry(b, disk, lambda: pad_press(b, (1,)), lambda: pad_press(b, (0,)))
    entry_sums = len(b.frame_sums())
    # The letter chooser: A types the letter shown, up steps to the next, Start is Enter.
    saves = b.js("Module.vpcSaves")
    for buttons in ((0,), (12,), (0,), (12,), (12,), (0,), (9,)):
        pad_press(b, buttons)
    b.wait_js("the table handed to the browser's store", "Module.vpcSaves > %d" % saves, 60)
    wait_for("the title after the entry", lambda: cdp.frame_sum(title) in b.frame_sums()[
        entry_sums:], timeout=60)
    table = saved_table(b, site)
    if not any(line.startswith("ABD ") for line in table.splitlines()):
        raise Failure("the saved table has no entry ABD:\n" + table)
    check_no_errors(b)


def pointer_at(img, ref):
    """The top left of the program's pointer: where the frame differs from the
    same screen with the pointer in the far corner (that corner left out)."""
    diff = ImageChops.difference(img, ref).convert("L")
    at = [(i % img.width, i // img.width) for i, v in enumerate(diff.getdata()) if v]
    at = [(x, y) for x, y in at if x < img.width - 24 or y < img.height - 24]
    return (min(x for x, _ in at), min(y for _, y in at)) if at else None


def pad_point(b, ref, target):
    """Steers azmel's pointer with the stick onto target (mode pixels), watching
    where the frame shows it; a smaller push as it comes near."""
    def there():
        pos = pointer_at(b.canvas_image(), ref)
        if pos is None:
            return False
        dx, dy = target[0] - pos[0], target[1] - pos[1]
        if abs(dx) <= 4 and abs(dy) <= 4:
            pad_set(b)
            return True

        def push(d):
            # Just past the stick's dead zone (a quarter) the pointer crawls.
            return 0 if abs(d) <= 4 else (0.26 + 0.74 * min(abs(d), 200) / 200) * (1 if d > 0 else -1)
        pad_set(b, (push(dx), push(dy)))
        return False
    wait_for("the pointer at %s" % (target,), there, timeout=120, every=0.02)


def case_azmel_pad(b, site, disk):
    corner = "at %s mouse 639 479\n"
    script = (corner % 0.5 + "at 1.0 shot question.png\nat 1.2 mouse 220 276\nat 1.3 click left\n"
              + corner % 2.0 + "at 3.0 shot title.png\nat 3.5 click left\nat 4.5 shot menu.png\n"
              "at 5.0 mouse 150 460\nat 5.1 click left\nat 6.0 shot players.png\nat 7 close\n")
    s = native_shots(disk, "azmel", script)
    b.preload(FAKE_PAD)
    open_page(b, site, "azmel.html")
    # The stick moves the pointer, A is the left button.
    for shot, target, then in (("question.png", (220, 276), "title.png"),
                               ("title.png", (320, 240), "menu.png"),
                               ("menu.png", (150, 460), "players.png")):
        wait_for(shot, lambda: differing_pixels(b.canvas_image(), s[shot]) < 400, timeout=90)
        pad_point(b, s[shot], target)
        pad_press(b, (0,), until=lambda: differing_pixels(b.canvas_image(), s[then]) < 400,
                  what="A to lead from %s to %s" % (shot, then))
    check_no_errors(b)


# The phone's widths (CSS pixels) at which the touch row must fit.
PHONES = (320, 390)


def touch(b, held, points):
    """Sets the fingers on the touch keys (selectors) to `held`, as touch events."""
    def at(sel):
        x, y = b.js("""(() => { const r = document.querySelector('%s').getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2]; })()""" % sel)
        return {"x": x, "y": y, "id": abs(hash(sel)) % 1000}
    for sel in [p for p in points if p not in held]:
        points.remove(sel)
        b.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[at(p) for p in points])
    for sel in held:
        if sel not in points:
            points.append(sel)
            b.send("Input.dispatchTouchEvent", type="touchStart",
                   touchPoints=[at(p) for p in points])


def tap(b, sel):
    touch(b, [sel], [])
    touch(b, [], [sel])


def scan_key(scan):
    return '#touch [data-scan="%d"]' % scan


def touch_steer(b):
    points = []

    def steer(way):
        touch(b, [scan_key(56), scan_key(75 if way < 0 else 77)] if way else [], points)
    return steer


def case_kelvo_phone(b, site, disk):
    b.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    for width in PHONES:
        b.send("Emulation.setDeviceMetricsOverride", width=width, height=800, deviceScaleFactor=2,
               mobile=True)
        open_page(b, site, "kelvo.html")
        out = b.js("""Array.from(document.querySelectorAll('#touch button')).filter(e => {
          const r = e.getBoundingClientRect();
          return r.left < 0 || r.right > innerWidth || r.width < 36 || r.height < 40; })
          .map(e => e.textContent + ' ' + JSON.stringify(e.getBoundingClientRect()))""")
        if out:
            raise Failure("touch keys off a %d-px screen or too small: %s" % (width, out))
        keys = b.js("Array.from(document.querySelectorAll('#touch button')).map(e => "
                    "e.textContent).join(' ')")
        for needed in ("P", "Space", "Esc", "Y", "N", "Abc", "Fire"):
            if needed not in keys.split():
                raise Failure("no touch key %s at %d px: %s" % (needed, width, keys))
    seed_table(b, site)
    open_page(b, site, "kelvo.html")
    title = native_shots(disk, "kelvo", "at 1.0 shot t.png\nat 1.5 close\n")["t.png"]
    wait_frame(b, "kelvo's title", title)
    start_play(b, disk, start=lambda: tap(b, scan_key(25)))  # P
    score_points(b, disk, touch_steer(b))
    # Esc asks; N goes on playing; Esc and Y end the game.
    play_sums = len(b.frame_sums())
    tap(b, scan_key(1))
    wait_for("the quit question", lambda: len(b.frame_sums()) > play_sums, timeout=30)
    question = b.canvas_image()
    tap(b, scan_key(49))
    wait_for("play again after N", lambda: differing_pixels(b.canvas_image(), question) > 500,
             timeout=30)
    to_name_entry(b, disk, lambda: tap(b, scan_key(1)), lambda: tap(b, scan_key(21)))
    # The name through the phone's keyboard: the field focused by its key, text
    # committed as a keyboard app does (no key positions), Enter without one.
    tap(b, "#type")
    if b.js("document.activeElement && document.activeElement.id") != "typing":
        raise Failure("the Abc key does not focus the text field")
    saves = b.js("Module.vpcSaves")
    b.send("Input.insertText", text="Fon")
    b.send("Input.dispatchKeyEvent", type="keyDown", key="Backspace", code="",
           windowsVirtualKeyCode=8, commands=["deleteBackward"])
    b.send("Input.dispatchKeyEvent", type="keyUp", key="Backspace", code="",
           windowsVirtualKeyCode=8)
    b.send("Input.insertText", text="e 3")
    b.send("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="",
           windowsVirtualKeyCode=13)
    b.send("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="", windowsVirtualKeyCode=13)
    b.wait_js("the table handed to the browser's store", "Module.vpcSaves > %d" % saves, 60)
    table = saved_table(b, site)
    if not any(line.startswith("Foe 3 ") for line in table.splitlines()):
        raise Failure("the saved table has no entry Foe 3:\n" + table)
    check_no_errors(b)


def where(b, shot):
    """What the page shows after a failure: its place and frame count on
    stderr, the canvas into `shot` (in the current folder, the build's)."""
    try:
        print("  at %s after %s frames; the canvas: %s" % (
            b.js("location.href"), b.js("window.Module && Module.vpcFrames"), shot),
            file=sys.stderr)
        b.canvas_image().save(shot)
    except Exception as e:  # the page may be gone
        print("  (no canvas: %s)" % e, file=sys.stderr)


CHROMIUM_ONLY = {"kelvo_touch", "small_screens", "fullscreen_esc", "kelvo_phone", "kelvo_save_busy"}
CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--disk", required=True)
    ap.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    ap.add_argument("case", choices=sorted(CASES))
    a = ap.parse_args()
    if a.browser != "chromium" and a.case in CHROMIUM_ONLY:
        ap.error("%s needs Chromium's touch emulation" % a.case)
    site = cdp.Site(a.site)
    b = bidi.Browser() if a.browser == "firefox" else cdp.Browser()
    try:
        CASES[a.case](b, site, os.path.abspath(a.disk))
    except Failure as e:
        print("FAIL %s: %s" % (a.case, e), file=sys.stderr)
        where(b, "web-failure-%s-%s.png" % (a.browser, a.case))
        return 1
    finally:
        b.close()
        site.close()
    print("ok %s" % a.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
