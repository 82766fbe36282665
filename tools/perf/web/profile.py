#!/usr/bin/python3
"""Where kelvo's page spends its CPU while flying (P, Alt held), in headless
Chromium as tools/perf/web/cpu.sh runs it:

    tools/perf/web/profile.py js [--seconds 10]     the main thread's JS and wasm, by function
    tools/perf/web/profile.py trace [--seconds 5]   the browser's own work, by process, thread, event
    tools/perf/web/profile.py perf [--seconds 10] [--process renderer]
                                               perf record of one process type, by thread

js uses the DevTools Profiler (self time per function; "(program)" is the
browser's native work on that thread); trace sums the complete events of a
Tracing run (nested events count in their parents too); perf needs perf and
leaves its data in /tmp/vpc-page-<type>.perf.data."""
import argparse
import collections
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web", "tests"))
import cdp  # noqa: E402
from cpu import process_type, session_pids  # noqa: E402

CATEGORIES = "toplevel,cc,viz,gpu,blink,v8,v8.wasm,mojom,disabled-by-default-devtools.timeline"


def process_types(sid):
    kinds = {p: process_type(p) for p in session_pids(sid)}
    return {p: k for p, k in kinds.items() if k is not None}


def js_profile(b, seconds):
    b.send("Profiler.enable")
    b.send("Profiler.setSamplingInterval", interval=200)
    b.send("Profiler.start")
    time.sleep(seconds)  # the profiled span
    prof = b.send("Profiler.stop")["profile"]
    nodes = {n["id"]: n for n in prof["nodes"]}
    self_us = collections.Counter()
    for sample, dt in zip(prof["samples"], prof["timeDeltas"]):
        cf = nodes[sample]["callFrame"]
        self_us["%s %s" % (cf["functionName"] or "(anonymous)", os.path.basename(cf["url"]))] += dt
    total = sum(self_us.values())
    print("sampled %.2f s of the page's main thread" % (total / 1e6))
    for name, us in self_us.most_common(30):
        print("%8.3f s %5.1f%%  %s" % (us / 1e6, 100 * us / total, name))


def trace(b, seconds):
    b.send("Tracing.start", categories=CATEGORIES, transferMode="ReportEvents")
    time.sleep(seconds)  # the traced span
    b.next_id += 1
    b.ws.send(json.dumps({"id": b.next_id, "method": "Tracing.end", "params": {}}))
    events = []
    while True:
        m = json.loads(b.ws.recv())
        if m.get("method") == "Tracing.dataCollected":
            events += m["params"]["value"]
        elif m.get("method") == "Tracing.tracingComplete":
            break
    threads, procs = {}, {}
    for e in events:
        if e.get("ph") == "M" and e["name"] == "thread_name":
            threads[(e["pid"], e["tid"])] = e["args"]["name"]
        elif e.get("ph") == "M" and e["name"] == "process_name":
            procs[e["pid"]] = e["args"]["name"]
    dur, count = collections.Counter(), collections.Counter()
    for e in events:
        if e.get("ph") == "X" and "dur" in e:
            key = (procs.get(e["pid"], e["pid"]), threads.get((e["pid"], e["tid"]), e["tid"]),
                   e["name"])
            dur[key] += e["dur"]
            count[key] += 1
    print("%d events in %.0f s; wall time of complete events:" % (len(events), seconds))
    for key, us in dur.most_common(60):
        print("%9.1f ms %6d  %s" % (us / 1000, count[key], " | ".join(map(str, key))))


def perf(b, seconds, kind):
    pids = [p for p, k in process_types(os.getsid(b.proc.pid)).items() if k == kind]
    if not pids:
        raise cdp.Failure("no %s process" % kind)
    out = "/tmp/vpc-page-%s.perf.data" % kind
    subprocess.run(["perf", "record", "-q", "-F", "999", "-o", out, "-p",
                    ",".join(map(str, pids)), "--", "sleep", str(seconds)], check=True)
    subprocess.run(["perf", "report", "-i", out, "--sort", "comm,dso", "-q"], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=("js", "trace", "perf"))
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--process", default="renderer", help="perf: the process type")
    ap.add_argument("--site", default=os.path.join(here, "..", "..", "..", "build", "web", "site"))
    a = ap.parse_args()
    site = cdp.Site(os.path.abspath(a.site))
    b = cdp.Browser(record_frames=False)
    try:
        b.goto(site.url + "kelvo.html")
        b.wait_js("kelvo running", "window.Module && Module.vpcReady && Module.vpcFrames > 0", 90)
        b.press("KeyP")
        b.key("AltLeft", True)
        b.wait_js("the audio playing", "Module.vpcAudioBlocks > 0", 30)
        if a.what == "js":
            js_profile(b, a.seconds)
        elif a.what == "trace":
            trace(b, a.seconds)
        else:
            perf(b, a.seconds, a.process)
    finally:
        b.close()
        site.close()


if __name__ == "__main__":
    main()
