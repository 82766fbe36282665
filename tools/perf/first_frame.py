#!/usr/bin/env python3
"""How soon each program shows its first frame in a window.

Usage: first_frame.py BUILD_DIR [ROUNDS] [BASE_BUILD_DIR]

Starts its own Xvfb (1280x1024x24, on a free display number, not resetting
between clients, as a desktop's server does not), warms it up with 15 starts,
then runs in interleaved rounds: the bare SDL2 program (first_frame_bare, the
platform's hints) as kelvo and azmel start it, and again with the empty
compose table picshow names (XCOMPOSEFILE=/dev/null), kelvo, azmel, picshow
on main.pcx, and ImageMagick's convert of the same file to PNG; with BASE_BUILD_DIR the same programs of
that build too. A start ends when its first present (SDL_UpdateWindowSurface
or ...Rects, timed by the preloaded picshow/libsdl_call_times.so) has
returned; convert's when it exits. Prints the medians and each program's
median ratio, per round, to the bare program started the same way (and to
convert).
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "picshow", "bench"))
from first_frame_timeline import start_xvfb  # noqa: E402


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000


def first_present(argv, cwd, env, extra=()):
    """Milliseconds from the launch to the end of the first present."""
    t0 = now_ms()
    env = dict(env, SDL_CALL_TIMES_T0="%.6f" % t0)
    env.update(extra)
    p = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    shown = None
    for line in p.stderr:
        parts = line.split()
        if len(parts) == 5 and parts[0] == "sdl-call" and \
                parts[3].startswith("SDL_UpdateWindowSurface"):
            shown = float(parts[1]) + float(parts[2])
            break
    p.send_signal(signal.SIGTERM)
    try:
        p.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
    return shown


def run_convert(picture, out):
    t0 = now_ms()
    subprocess.run(["convert", picture, out], check=True)
    return now_ms() - t0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    builds = [("", os.path.abspath(sys.argv[1]))]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    if len(sys.argv) > 3:
        builds.append(("@base", os.path.abspath(sys.argv[3])))
    preload = os.path.join(builds[0][1], "picshow", "libsdl_call_times.so")
    bare = os.path.join(builds[0][1], "platform", "first_frame_bare")
    picture = os.path.join(builds[0][1], "disk", "main.pcx")
    server, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            env = {k: v for k, v in os.environ.items() if not k.startswith(("VPC_", "SDL_"))}
            env.update(DISPLAY=display, LD_PRELOAD=preload, SDL_AUDIODRIVER="dummy",
                       XDG_CONFIG_HOME=tmp + "/config", XDG_DATA_HOME=tmp + "/data",
                       XDG_STATE_HOME=tmp + "/state")
            empty = (("XCOMPOSEFILE", "/dev/null"),)
            # name, command, folder, variables, the bare start it compares with
            starts = [("bare", [bare], tmp, (), "bare"),
                      ("bare-nocompose", [bare], tmp, empty, "bare-nocompose")]
            for suffix, build in builds:
                disk = os.path.join(build, "disk")
                starts += [("kelvo" + suffix, ["./kelvo"], disk, (), "bare"),
                           ("azmel" + suffix, ["./azmel"], disk, (), "bare"),
                           ("picshow" + suffix, ["./picshow", "0", picture], disk, (),
                            "bare-nocompose")]
            for _ in range(15):
                first_present([bare], tmp, env)
            seen = {s[0]: [] for s in starts}
            seen["convert"] = []
            for _ in range(rounds):
                for name, argv, cwd, extra, _ in starts:
                    seen[name].append(first_present(argv, cwd, env, extra))
                seen["convert"].append(run_convert(picture, tmp + "/out.png"))
            anchor = {s[0]: s[4] for s in starts}
    finally:
        server.terminate()
        server.wait()
    print("%-16s %10s %14s %16s" % ("program", "median ms", "ratio to bare", "ratio to convert"))
    for name, times in seen.items():
        ok = [t for t in times if t is not None]
        if len(ok) < len(times):
            print("%s: %d of %d starts showed no frame" % (name, len(times) - len(ok), len(times)))
        if not ok:
            continue
        # Ratios per round (the same load), then their median.
        base = seen[anchor.get(name, "bare")]
        to_bare = [t / b for t, b in zip(times, base) if t is not None and b]
        to_convert = [t / c for t, c in zip(times, seen["convert"]) if t is not None]
        print("%-16s %10.2f %14.2f %16.2f" % (name, statistics.median(ok),
                                              statistics.median(to_bare),
                                              statistics.median(to_convert)))


if __name__ == "__main__":
    main()
