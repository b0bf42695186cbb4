#!/usr/bin/env python3
"""What a Find's result list costs per item against a folder listing of as
many items, in the real window under a private X server: the same N files
(200,000 by default, ORV_BENCH_FIND_ITEMS), once in a tree (100 to a folder,
20 folders to a group) found by a Find that matches every one of them (the
"find" scene: "*.png" in the window's folder, the tree's top) and shown in
the tab of its results, once all in one folder listed by the window. Each
case is a fresh process; besides, one on the tree's top alone (a few folders)
gives what the window costs without the items. Read once the window is still
and then quiet (the program trims its heaps a few seconds after a listing
shows): the resident memory, the peak (the kernel's high-water mark of the
process's resident memory, over its whole life) and, with gdb on PATH, what
the heaps hold in use by the allocator's own account (malloc_info). Printed:
each case's figures with their spread, the cost per item of each (the case
less the window alone, over N) and the ratio of the Find's to the folder's,
per round (target: at most 1, the peak's too). Checked after each reading:
the window shows every item (the Find's status line, the folder's count).

Programs to compare (builds before and after a change, taking turns, the
order alternating each round) may be named on the command line; by default
the build's own. ORV_BENCH_MEMORY_ROUNDS rounds (5 by default);
ORV_BENCH_MEMORY_HEAPS=0 skips the heaps' account.

    scripts/bench find_memory [PROGRAM...]"""
import os
import statistics
import subprocess
import sys
import time

from benchlib import Bench, CheckFailed

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "app"))
from xscreen import heaps_in_use, program_env, start_session_bus, start_xvfb, stop, Screen, Input, wait_still  # noqa: E402

ITEMS = int(os.environ.get("ORV_BENCH_FIND_ITEMS", "200000"))
ROUNDS = int(os.environ.get("ORV_BENCH_MEMORY_ROUNDS", "5"))
HEAPS = os.environ.get("ORV_BENCH_MEMORY_HEAPS", "1") == "1" and \
    any(os.access(os.path.join(d, "gdb"), os.X_OK) for d in os.environ.get("PATH", "").split(":"))
PER_FOLDER = 100
PER_GROUP = 20
# Still: no drawing and the process idle this long.
QUIET = 2.0
PATIENCE = 600.0
# Then quiet: the program's own trim of its heaps comes 3 s after a listing showed; then next to no CPU.
REST = 5.0
STILL_SECONDS = 2.0
STILL_CPU = 0.03
CASES = ("window", "find", "folder")


def name_of(k):
    return f"picture {k:06d}.png"


def make_items(tree, folder):
    """The N files twice: in the tree and in the one folder, with the same names."""
    os.makedirs(folder)
    for k in range(ITEMS):
        if k % PER_FOLDER == 0:
            f = k // PER_FOLDER
            here = os.path.join(tree, f"group {f // PER_GROUP}", f"folder {f}")
            os.makedirs(here)
        open(os.path.join(here, name_of(k)), "wb").close()
        open(os.path.join(folder, name_of(k)), "wb").close()


def status(pid):
    """VmRSS and VmHWM of the process, in MB."""
    got = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key = line.split(":")[0]
            if key in ("VmRSS", "VmHWM"):
                got[key] = int(line.split()[1]) / 1024
    return got["VmRSS"], got["VmHWM"]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def quiet(pid, proc):
    """REST seconds, then until the process used at most STILL_CPU of a core over STILL_SECONDS."""
    time.sleep(REST)
    marks = [(time.perf_counter(), cpu_seconds(pid))]
    began = marks[0][0]
    while True:
        time.sleep(0.25)
        if proc.poll() is not None:
            raise CheckFailed(f"the program ended ({proc.returncode}) while settling")
        now = time.perf_counter()
        marks.append((now, cpu_seconds(pid)))
        while len(marks) > 2 and marks[1][0] <= now - STILL_SECONDS:
            marks.pop(0)
        span = now - marks[0][0]
        if span >= STILL_SECONDS and (marks[-1][1] - marks[0][1]) / span <= STILL_CPU:
            return
        if now - began > PATIENCE:
            raise CheckFailed("the program never became quiet")


def spread(values, digits=1):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def grouped(n):
    return f"{n:,}"


with Bench("find_memory") as b:
    programs = sys.argv[1:] or [str(b.bin_dir.parent / "src" / "app" / "orvanel")]
    tree, folder = str(b.work / "tree"), str(b.work / "folder")
    b.say(f"making {grouped(ITEMS)} files in a tree and in one folder")
    make_items(tree, folder)
    runtime = str(b.work / "runtime")
    os.makedirs(runtime, mode=0o700)
    xvfb, display = start_xvfb()
    env = program_env(str(b.work), display, runtime, ORVANEL_SKIP_TIPS="1", HOME=str(b.work))
    bus, address = start_session_bus(env)
    if address:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    account = str(b.work / "heaps.xml")
    found_text = f"Found {grouped(ITEMS)} items"
    listed_text = f"{grouped(ITEMS)} items"

    def texts(p, e):
        r = subprocess.run([p, "--send", "texts"], env=e, capture_output=True, timeout=PATIENCE, text=True,
                           errors="replace")
        return r.stdout

    def run_case(p, e, screen, case):
        argv = {"window": [p, tree], "find": [p, "--demo", "find", tree], "folder": [p, folder]}[case]
        begun = time.perf_counter()
        proc = subprocess.Popen(argv, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if wait_still(screen, begun, [proc.pid], QUIET, PATIENCE) is None:
                raise CheckFailed(f"{case}: no still window")
            quiet(proc.pid, proc)
            rss, hwm = status(proc.pid)
            use = heaps_in_use(proc.pid, account) if HEAPS else None
            shown = texts(p, e)
            if case == "find" and found_text not in shown:
                raise CheckFailed(f"the Find's window doesn't say {found_text!r}")
            if case == "folder" and listed_text not in shown:
                raise CheckFailed(f"the folder's window doesn't say {listed_text!r}")
        finally:
            stop(proc)
        return rss, hwm, use

    load_before = os.getloadavg()
    try:
        screen = Screen(display)
        Input(display).move(1919, 1079)
        envs = {p: dict(env, ORVANEL_DB=str(b.work / f"db{i}.db")) for i, p in enumerate(programs)}
        for p in programs:  # a first start each makes its settings
            run_case(p, envs[p], screen, "window")
        got = {p: {c: {"rss": [], "hwm": [], "use": []} for c in CASES} for p in programs}
        for n in range(ROUNDS):
            order = programs if n % 2 == 0 else list(reversed(programs))
            cases = CASES if n % 2 == 0 else tuple(reversed(CASES))
            for p in order:
                for c in cases:
                    rss, hwm, use = run_case(p, envs[p], screen, c)
                    g = got[p][c]
                    g["rss"].append(rss)
                    g["hwm"].append(hwm)
                    if use is not None:
                        g["use"].append(use)
            b.say(f"round {n + 1} of {ROUNDS} done; load average {os.getloadavg()[0]:.1f}")
        load_after = os.getloadavg()
        for p in programs:
            g = got[p]
            b.say(f"{p}: {grouped(ITEMS)} items")
            for c in CASES:
                line = f"  {c}: resident {spread(g[c]['rss'])} MB, peak {spread(g[c]['hwm'])} MB"
                if g[c]["use"]:
                    line += f", in use in the heaps {spread(g[c]['use'])} MB"
                b.say(line)
            figures = [("resident", "rss"), ("peak", "hwm")] + ([("in use", "use")] if g["find"]["use"] and
                                                                 len(g["find"]["use"]) == len(g["window"]["use"]) ==
                                                                 len(g["folder"]["use"]) else [])
            for label, key in figures:
                per = {c: [(x - w) * (1 << 20) / ITEMS for x, w in zip(g[c][key], g["window"][key])]
                       for c in ("find", "folder")}
                ratios = [f / d for f, d in zip(per["find"], per["folder"]) if d > 0]
                met = bool(ratios) and statistics.median(ratios) <= 1.0
                text = (f"{label} per item: Find {spread(per['find'], 0)} B, folder {spread(per['folder'], 0)} B, "
                        f"ratio {spread(ratios, 2) if ratios else 'none'} (target at most 1: "
                        f"{'met' if met else 'MISSED'})")
                b.say(f"  {text}")
                b._record({"bench": "find_memory", "figure": f"{grouped(ITEMS)} items, {text}"
                           + (f" [{os.path.basename(os.path.dirname(os.path.dirname(os.path.dirname(p))))}]"
                              if len(programs) > 1 else ""),
                           "free": True, "met": met, "load": [round(load_before[0], 1), round(load_after[0], 1)],
                           "cores": os.cpu_count()})
        b.say(f"load average before {' '.join(f'{x:.1f}' for x in load_before)}, "
              f"after {' '.join(f'{x:.1f}' for x in load_after)} on {os.cpu_count()} cores")
    finally:
        xvfb.terminate()
        xvfb.wait()
        if bus:
            bus.terminate()
            bus.wait()
