#!/usr/bin/env python3
"""Where picshow's start to its first frame in a window goes.

Usage: first_frame_timeline.py BUILD_DIR [ROUNDS] [[VAR=VALUE ...] PICSHOW ...]

Starts its own Xvfb (1280x1024x24, not resetting between clients, as a
desktop's server does not), runs each picshow (default: BUILD_DIR/disk/picshow)
ROUNDS times in interleaved rounds (after 15 starts that warm the server up)
on a 320 x 200 picture of the disk, with
BUILD_DIR/picshow/libsdl_call_times.so preloaded, and prints the median start
and length of each SDL start-up call, in milliseconds from the launch, and
the program's CPU time up to the first frame. VAR=VALUE words before a
picshow set variables for that one.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(read, 1)
        if not c:
            sys.exit("Xvfb did not start")
        number += c
    os.close(read)
    return server, ":" + number.decode().strip()


def cpu_ms(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
            total += int(f.read().split()[0])
    return total / 1e6


def one_start(program, picture, display, preload, marker, extra=()):
    env = {k: v for k, v in os.environ.items() if not k.startswith("VPC_")}
    env.update(DISPLAY=display, LD_PRELOAD=preload, PICSHOW_FIRST_FRAME_FILE=marker)
    env.update(extra)
    if os.path.exists(marker):
        os.remove(marker)
    t0 = time.clock_gettime(time.CLOCK_MONOTONIC)
    env["SDL_CALL_TIMES_T0"] = "%.6f" % (t0 * 1000)
    p = subprocess.Popen([program, "0", picture], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    while not os.path.exists(marker):
        if time.clock_gettime(time.CLOCK_MONOTONIC) - t0 > 20:
            break
        time.sleep(0.0002)
    shown = (time.clock_gettime(time.CLOCK_MONOTONIC) - t0) * 1000
    cpu = cpu_ms(p.pid)
    p.send_signal(signal.SIGTERM)
    err = p.communicate()[1]
    events = []
    for line in err.splitlines():
        parts = line.split()
        if len(parts) == 5 and parts[0] == "sdl-call":
            name = parts[3] + ("" if parts[4] == "0" else " " + parts[4])
            events.append((name, float(parts[1]), float(parts[2])))
    # The frame is on the server when the present before the report has
    # ended; a report can also come just before its present (a wait for a
    # retrace may return before that retrace's refresh has run).
    presents = [e for e in events if e[0].startswith("SDL_UpdateWindowSurface")]
    before = [e for e in presents if e[1] <= shown]
    frame = before[-1] if before else (presents[0] if presents else None)
    frame_began, end = (frame[1], frame[1] + frame[2]) if frame else (shown, shown)
    calls = {}
    for name, began, took in events:
        if began > frame_began:
            continue  # after the first frame
        if name.startswith("SDL_WaitEventTimeout"):
            name = "SDL_WaitEventTimeout (all, before the frame)"
            old = calls.get(name, (began, 0.0))
            calls[name] = (old[0], old[1] + took)
        elif name not in calls:
            calls[name] = (began, took)
    calls["first frame reported (its CPU time so far)"] = (shown, cpu)
    calls["first frame presented"] = (end, 0.0)
    calls["reported before it was presented"] = (0.0, 1.0) if end > shown else None
    return {k: v for k, v in calls.items() if v is not None}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    programs, extra = [], []
    for word in sys.argv[3:]:
        if "=" in word and not word.startswith("/"):
            extra.append(tuple(word.split("=", 1)))
        else:
            programs.append((word, tuple(extra)))
            extra = []
    if not programs:
        programs = [(os.path.join(build, "disk", "picshow"), ())]
    preload = os.path.join(build, "picshow", "libsdl_call_times.so")
    picture = os.path.join(build, "disk", "main.pcx")
    server, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            marker = os.path.join(tmp, "shown")
            # A server's first dozen clients start several milliseconds
            # slower than the rest; a desktop's has long served them.
            for _ in range(15):
                one_start(programs[0][0], picture, display, preload, marker)
            seen = {p: {} for p in programs}
            for _ in range(rounds):
                for p in programs:
                    for name, v in one_start(p[0], picture, display, preload, marker,
                                             p[1]).items():
                        seen[p].setdefault(name, []).append(v)
    finally:
        server.terminate()
        server.wait()
    for p in programs:
        print(" ".join("%s=%s" % kv for kv in p[1]) + (" " if p[1] else "") + p[0])
        rows = sorted(seen[p].items(), key=lambda kv: statistics.median(v[0] for v in kv[1]))
        early = "reported before it was presented"
        for name, v in rows:
            if name == early:
                continue
            print("  %-46s at %6.1f  takes %6.2f ms  (%d of %d)" % (
                name, statistics.median(x[0] for x in v),
                statistics.median(x[1] for x in v), len(v), rounds))
        print("  %-46s in %d of %d starts" % (early, len(seen[p].get(early, [])), rounds))


if __name__ == "__main__":
    main()
