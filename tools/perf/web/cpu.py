#!/usr/bin/python3
"""CPU of 30 s of kelvo play, in one run: the native window under Xvfb, then the
web page in headless Chromium (no GPU), each flying with Alt held after P.

    tools/perf/web/cpu.py [--seconds 30] [--warmup 0] [--disk build/disk] [--site build/web/site]

--warmup flies that long before the measured span (the browser compiles the
hot wasm functions again, optimised, during the first seconds of play).

CPU is user + system time from /proc: for the native game its process (and
Xvfb's, shown apart), for the page every process of the browser's session.
The native window opens at its own size on a 1280 x 1024 screen: 960 x 720;
Chromium's window is 1280 x 1024, where the page shows the frame at 960 x 720
too."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web", "tests"))
import cdp  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS
    except (FileNotFoundError, ProcessLookupError):
        return 0.0


def session_pids(sid):
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[3]) == sid:  # field 6 of stat: the session id
                pids.append(int(name))
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass
    return pids


def process_type(pid):
    """Chromium's --type= of the process ("browser" for the main one), or None once gone."""
    try:
        with open("/proc/%d/cmdline" % pid) as f:
            # Chromium rewrites its children's titles: the flags are one string.
            args = f.read().replace("\0", " ").split()
    except FileNotFoundError:
        return None
    return next((a[7:] for a in args if a.startswith("--type=")), "browser")


def session_cpu(sid):
    """CPU seconds of the session's processes, by Chromium's process type."""
    by_type = {}
    for p in session_pids(sid):
        kind = process_type(p)
        if kind is not None:
            by_type[kind] = by_type.get(kind, 0.0) + cpu_seconds(p)
    return by_type


def native(disk, seconds, warmup):
    work = tempfile.mkdtemp(prefix="vpc-bench-")
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    display = ":" + xvfb.stdout.readline().decode().strip()
    if display == ":":
        sys.exit("Xvfb did not start")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
               KELVO_SCORE_FILE=os.path.join(work, "scores.dat"))
    env.pop("VPC_HEADLESS", None)
    game = subprocess.Popen([os.path.join(disk, "kelvo")], cwd=disk, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        xenv = dict(os.environ, DISPLAY=display)

        def window():
            r = subprocess.run(["xdotool", "search", "--pid", str(game.pid)], env=xenv,
                               capture_output=True, text=True)
            return r.stdout.split()
        wid = cdp.wait_for("kelvo's window", window, timeout=60, every=0.2)[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], env=xenv,
                       capture_output=True)
        subprocess.run(["xdotool", "key", "--window", wid, "p"], env=xenv, check=True)
        subprocess.run(["xdotool", "keydown", "--window", wid, "Alt_L"], env=xenv, check=True)
        time.sleep(warmup)  # play before the measured span
        g0, x0, t0 = cpu_seconds(game.pid), cpu_seconds(xvfb.pid), time.monotonic()
        time.sleep(seconds)  # the measured span itself, not a wait for a condition
        g1, x1, t1 = cpu_seconds(game.pid), cpu_seconds(xvfb.pid), time.monotonic()
        subprocess.run(["xdotool", "keyup", "--window", wid, "Alt_L"], env=xenv)
        return (g1 - g0, x1 - x0, t1 - t0)
    finally:
        game.terminate()
        game.wait(timeout=30)
        xvfb.terminate()
        xvfb.wait(timeout=30)
        shutil.rmtree(work, ignore_errors=True)


def web(site_dir, seconds, warmup):
    site = cdp.Site(site_dir)
    b = cdp.Browser(record_frames=False)
    try:
        b.goto(site.url + "kelvo.html")
        b.wait_js("kelvo running", "window.Module && Module.vpcReady && Module.vpcFrames > 0", 90)
        b.press("KeyP")
        b.key("AltLeft", True)
        sid = os.getsid(b.proc.pid)
        # The audio starts with the first key; its worklet's queue fills in a moment.
        b.wait_js("the audio playing", "Module.vpcAudioBlocks > 0", 30)
        time.sleep(warmup)  # play before the measured span
        audio = "Module.vpcAudioUnderruns"
        c0, f0, u0, t0 = session_cpu(sid), b.js("Module.vpcFrames"), b.js(audio), time.monotonic()
        time.sleep(seconds)  # the measured span itself
        c1, f1, u1, t1 = session_cpu(sid), b.js("Module.vpcFrames"), b.js(audio), time.monotonic()
        b.key("AltLeft", False)
        node = b.js("Module.vpcAudio && Module.vpcAudio.node && Module.vpcAudio.node.constructor.name")
        parts = {k: c1[k] - c0.get(k, 0.0) for k in c1}
        underruns = u1 - u0 if u0 is not None and u1 is not None else None
        return (sum(parts.values()), (f1 - f0) / (t1 - t0), t1 - t0, parts, underruns, node)
    finally:
        b.close()
        site.close()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", "..", ".."))
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=30)
    ap.add_argument("--warmup", type=float, default=0)
    ap.add_argument("--disk", default=os.path.join(root, "build", "disk"))
    ap.add_argument("--site", default=os.path.join(root, "build", "web", "site"))
    a = ap.parse_args()
    game, xserver, span = native(os.path.abspath(a.disk), a.seconds, a.warmup)
    page, fps, wspan, parts, underruns, node = web(os.path.abspath(a.site), a.seconds, a.warmup)
    print("native kelvo under Xvfb: %.2f s CPU in %.1f s (%.1f%% of a core); Xvfb %.2f s" % (
        game, span, 100 * game / span, xserver))
    print("web kelvo in headless Chromium: %.2f s CPU in %.1f s (%.1f%% of a core), %.1f frames/s"
          % (page, wspan, 100 * page / wspan, fps))
    print("  by process: " + ", ".join("%s %.2f s" % kv for kv in sorted(parts.items())))
    if underruns is not None and node == "AudioWorkletNode":
        print("  audio underruns over %.0f s of play: %d (render quanta of 128 frames the worklet"
              " played as silence for want of samples)" % (wspan, underruns))
    else:
        print("  audio underruns: not counted (audio through %s)" % node)
    print("ratio web / native: %.2f (with Xvfb counted on the native side: %.2f)" % (
        page / game if game else float("inf"),
        page / (game + xserver) if game + xserver else float("inf")))


if __name__ == "__main__":
    main()
