#!/usr/bin/python3
"""What showing the frames alone costs in headless Chromium (no GPU): a page
that only puts a changing 320 x 200 frame into a canvas 70 times a second,
shown at 960 x 720 and pixelated as kelvo's page shows it, in the same
browser, window and span as tools/perf/web/cpu.sh. No program, no audio.

    tools/perf/web/floor.py [--seconds 30]"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web", "tests"))
import cdp  # noqa: E402
from cpu import session_cpu  # noqa: E402

PAGE = """<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="320" height="200"
 style="display:block;margin:auto;width:960px;height:720px;image-rendering:pixelated"></canvas>
<script>
var ctx = document.getElementById('c').getContext('2d', {alpha: false});
var img = ctx.createImageData(320, 200), px = new Uint32Array(img.data.buffer), n = 0;
window.frames = 0;
function frame() {
  for (var i = n % 97; i < px.length; i += 97) px[i] = 0xff000000 | Math.imul(n, i);
  n++;
  ctx.putImageData(img, 0, 0);
  window.frames++;
  setTimeout(frame, 1000 / 70);
}
frame();
</script></body></html>
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=30)
    a = ap.parse_args()
    folder = tempfile.mkdtemp(prefix="vpc-floor-")
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(PAGE)
    site = cdp.Site(folder)
    b = cdp.Browser(record_frames=False)
    try:
        b.goto(site.url + "index.html")
        b.wait_js("the frames", "window.frames > 70", 60)
        sid = os.getsid(b.proc.pid)
        c0, f0, t0 = session_cpu(sid), b.js("window.frames"), time.monotonic()
        time.sleep(a.seconds)  # the measured span itself
        c1, f1, t1 = session_cpu(sid), b.js("window.frames"), time.monotonic()
    finally:
        b.close()
        site.close()
        shutil.rmtree(folder, ignore_errors=True)
    parts = {k: c1[k] - c0.get(k, 0.0) for k in c1}
    total = sum(parts.values())
    print("a page showing 320 x 200 frames at 960 x 720, nothing else: %.2f s CPU in %.1f s"
          " (%.1f%% of a core), %.1f frames/s" % (total, t1 - t0, 100 * total / (t1 - t0),
                                                  (f1 - f0) / (t1 - t0)))
    print("  by process: " + ", ".join("%s %.2f s" % kv for kv in sorted(parts.items())))


if __name__ == "__main__":
    main()
