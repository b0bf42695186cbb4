"""The program's resident memory alone, build against build, as startup.py
measures it: one window on a folder of 500 items, once still and again at rest
(REST seconds after still), and what a second window on the same folder adds
(a second start handing it to the running program), with the resident memory
of each mapping grouped by what it is (the program's file, Qt's libraries, the
heaps, the pictures shared with the X server...). The builds take turns, the
order alternating, ORV_BENCH_MEMORY_ROUNDS rounds (5 by default).
ORV_BENCH_MEMORY_HEAPS=1 (with gdb on PATH) gives also what the heaps hold in
use at rest and what a second window adds to it, by the allocator's own
account (malloc_info): the resident figure moves with the free room the heaps
keep as well, the figure in use only with what the program made.

    python3 bench/app/window_memory.py ROOT PROGRAM [PROGRAM...]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT, PROGRAMS = sys.argv[1], sys.argv[2:]
sys.path.insert(0, os.path.join(ROOT, "bench"))
from folders import make_folder  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xscreen import heaps_in_use, program_env, rss_mb, start_session_bus, start_xvfb, stop, Screen, Input, wait_still  # noqa: E402

ITEMS = 500
QUIET = 1.0
PATIENCE = 120.0
REST = 3.0
ROUNDS = int(os.environ.get("ORV_BENCH_MEMORY_ROUNDS", "5"))
HEAPS = os.environ.get("ORV_BENCH_MEMORY_HEAPS") == "1"


def group_of(name, program):
    """What a mapping is, by its name."""
    base = os.path.basename(name)
    # The launcher hands the start to the full program beside it (orvanel-ui),
    # whose file is the one mapped.
    if name == program or name.endswith(("/orvanel", "/orvanel-ui")):
        return "program file"
    if name.startswith(("/memfd:xorg", "/SYSV")):
        return "pictures shared with X"
    if name.startswith("/memfd:") and "QtQml" in name:
        return "script heap"
    if name == "[heap]":
        return "heap"
    if name.startswith("[stack"):
        return "main stack"
    if not name or name.startswith("["):
        return "other anonymous"
    if name.startswith("/memfd:"):
        return "other memfd"
    for prefix, group in (("libQt6", "Qt libraries"), ("libqxcb", "Qt libraries"), ("libqsvg", "Qt libraries"),
                          ("libglib", "glib/gio"), ("libgio", "glib/gio"), ("libgobject", "glib/gio"),
                          ("libgmodule", "glib/gio"), ("libdconf", "glib/gio"), ("libicu", "ICU"),
                          ("libsqlite", "sqlite"), ("libstdc++", "C/C++ runtime"), ("libc.so", "C/C++ runtime"),
                          ("libm.so", "C/C++ runtime"), ("libgcc", "C/C++ runtime"), ("ld-linux", "C/C++ runtime"),
                          ("libX", "X/xcb/GL"), ("libxcb", "X/xcb/GL"), ("libGL", "X/xcb/GL"), ("libEGL", "X/xcb/GL"),
                          ("libxkb", "X/xcb/GL"), ("libharfbuzz", "text"), ("libfreetype", "text"),
                          ("libfontconfig", "text"), ("libpng", "pictures libs"), ("libjpeg", "pictures libs")):
        if base.startswith(prefix):
            return group
    if "/fonts/" in name or name.endswith((".ttf", ".otf", ".ttc", ".pcf.gz")) or "fontconfig" in name:
        return "fonts"
    return "other files"


def profile(pid, program):
    """Resident MB by group, and the largest mappings by name."""
    groups, names = {}, {}
    name = ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields[0].endswith(":"):
                name = " ".join(fields[5:])
            elif fields[0] == "Rss:":
                mb = int(fields[1]) / 1024
                g = group_of(name, program)
                groups[g] = groups.get(g, 0.0) + mb
                key = os.path.basename(name) if name.startswith("/") else (name or "[anon]")
                names[key] = names.get(key, 0.0) + mb
    return groups, names


def start(cmd, env, screen):
    begun = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    got = wait_still(screen, begun, [proc.pid], QUIET, PATIENCE)
    if got is None:
        proc.kill()
        raise SystemExit(f"{cmd[0]}: no still window")
    return proc, got[2] - begun


def spread(values, places=1):
    return f"{statistics.median(values):.{places}f} ({min(values):.{places}f}-{max(values):.{places}f})"


def main():
    work = tempfile.mkdtemp(prefix="orv-mem-")
    folder = os.path.join(work, "folder")
    make_folder(folder, count=ITEMS, folders=ITEMS // 25)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    xvfb, display = start_xvfb()
    env = program_env(work, display, runtime)
    bus, address = start_session_bus(env)
    if address:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    try:
        screen = Screen(display)
        Input(display).move(1919, 1079)
        envs = {p: dict(env, ORVANEL_DB=os.path.join(work, f"db{i}.db")) for i, p in enumerate(PROGRAMS)}
        for p in PROGRAMS:  # one start each makes its settings
            stop(start([p, folder], envs[p], screen)[0])
        got = {p: {k: [] for k in ("still", "rest", "second", "both", "start", "in use", "second in use")}
               for p in PROGRAMS}
        account = os.path.join(work, "heaps.xml")
        profiles = {p: {"rest": [], "second": []} for p in PROGRAMS}
        for n in range(ROUNDS):
            for p in PROGRAMS if n % 2 == 0 else list(reversed(PROGRAMS)):
                proc, took = start([p, folder], envs[p], screen)
                got[p]["start"].append(took)
                got[p]["still"].append(rss_mb(proc.pid))
                time.sleep(REST)
                rest = rss_mb(proc.pid)
                got[p]["rest"].append(rest)
                profiles[p]["rest"].append(profile(proc.pid, p))
                # Read after the resident figures of the moment, which gdb's stop would not change anyway.
                use = heaps_in_use(proc.pid, account) if HEAPS else None
                begun = time.perf_counter()
                subprocess.run([p, folder], env=envs[p], check=True, capture_output=True, timeout=PATIENCE)
                if wait_still(screen, begun, [proc.pid], QUIET, PATIENCE) is None:
                    raise SystemExit(f"{p}: no still second window")
                time.sleep(REST)
                both = rss_mb(proc.pid)
                got[p]["second"].append(both - rest)
                got[p]["both"].append(both)
                profiles[p]["second"].append(profile(proc.pid, p))
                if use is not None and (both_use := heaps_in_use(proc.pid, account)) is not None:
                    got[p]["in use"].append(use)
                    got[p]["second in use"].append(both_use - use)
                stop(proc)
        for p in PROGRAMS:
            g = got[p]
            print(f"{p}: one window still {spread(g['still'])} MB | at rest {spread(g['rest'])} MB | a second window "
                  f"adds {spread(g['second'])} MB (both {spread(g['both'])}) | exec to still {spread(g['start'])} s")
            if g["in use"]:
                print(f"  in use in the heaps: one window at rest {spread(g['in use'], 2)} MB | a second window adds "
                      f"{spread(g['second in use'], 2)} MB")
            for when in ("rest", "second"):
                groups = {}
                for gr, _ in profiles[p][when]:
                    for k, v in gr.items():
                        groups.setdefault(k, []).append(v)
                med = {k: statistics.median(v) for k, v in groups.items()}
                print(f"  {'at rest' if when == 'rest' else 'two windows'} by kind: " +
                      ", ".join(f"{k} {v:.1f}" for k, v in sorted(med.items(), key=lambda kv: -kv[1])))
            if os.environ.get("ORV_BENCH_MEMORY_NAMES"):
                names = {}
                for _, nm in profiles[p]["rest"]:
                    for k, v in nm.items():
                        names.setdefault(k, []).append(v)
                med = sorted(((statistics.median(v), k) for k, v in names.items()), reverse=True)[:40]
                print("  largest mappings at rest: " + ", ".join(f"{k} {v:.2f}" for v, k in med))
    finally:
        xvfb.terminate()
        xvfb.wait()
        if bus:
            bus.terminate()
            bus.wait()
        subprocess.run(["rm", "-rf", work])


main()
