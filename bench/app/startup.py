"""Start-up benchmark of the program under a private X server, against
pcmanfm-qt and Thunar (each installed here when missing) and a bare Qt Quick
window of Qt's own `qml` runtime; and the toolkit's floor: an empty Qt Quick
window of a program of its own, drawn in software as ours is without a
graphics device.

Each start opens the same folder of 500 items, the pointer away from the
window. The X server's damage reports
say when anything is drawn: a start is timed from exec to its window's first
drawing (the first frame) and to the still window: its last drawing before the
screen stays unchanged, and the process idle, for a second (the folder shown,
everything settled; a busy program's blank window isn't still). The CPU of a start is the process's own (every thread), read once
the window is still. The sides take turns (the order alternating), every run
is kept: medians with their smallest and largest, the paired ratios and the
load average. ORV_BENCH_START_BEFORE may name another build of the program
(an older one kept aside): it then takes its turns beside the others, its
memory is read in turns with ours, and the figures compare the two builds as well. Then the resident memory with one window (against both
peers' and 60 MB; the median of three starts), once still and again at rest (a fixed REST seconds after still, past the window's
last opening stage, when it is idle), and what a second window on the same folder adds to the window at rest
(at most 8 MB; with the two windows' sum beside it) and how soon after the request it maps (no later than pcmanfm-qt's second window, which a second start
of it hands to the running one) and draws its first frame, beside both peers' figures; and a second window by each
program's own routes on every side (a second start, Ctrl+N in the first window), from the request to its map and to
the still screen; those memory figures again by kind
(the windows' pictures shared with the X server, the script engine's heaps, the other anonymous memory, the files).
Every program runs with a private session bus, as in a desktop session, and private settings folders, made by one untimed start each."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(ROOT, "bench"))
import benchlib  # noqa: E402
from folders import make_folder  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xscreen import Input, Screen, program_env, rss_mb, start_session_bus, start_xvfb, stop, wait_still  # noqa: E402

QML = "/usr/lib/qt6/bin/qml"
FLOOR = os.path.join(os.path.dirname(PROGRAM), "..", "..", "bench", "orv_bench_quick_window_floor")
PEER = "pcmanfm-qt"
# The second peer, the lighter one: the start's CPU is held against it.
LIGHT = "thunar"
W, H = 1360, 840
ITEMS = int(os.environ.get("ORV_BENCH_START_ITEMS", "500"))
# The screen unchanged this long: the window is still.
QUIET = 1.0
PATIENCE = 120.0
# Past still, the window passes its last opening stage (1.5 s after it shows),
# where it collects its script garbage; this long after still it has settled: the window at rest.
REST = 3.0
# The window's memory is read in this many starts (their median).
MEMORY_STARTS = 3
# Resident memory of one window at most, and what a second one adds at most.
ONE_WINDOW_MB = 60
SECOND_WINDOW_MB = 8
# A second window's routes, each program's own: a second start of it, and Ctrl+N in its first window.
SECOND_ROUTES = ("start", "keys")


def ensure_peer(name):
    """A peer file manager from the distribution, installed for this benchmark alone
    (not a dependency of the project: a second file manager could become the
    machine's default for folders)."""
    if shutil.which(name):
        return True
    sudo = [] if os.geteuid() == 0 else ["sudo", "-n"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    for attempt in (["apt-get", "install", "-y", "--no-install-recommends", name], ["apt-get", "update"],
                    ["apt-get", "install", "-y", "--no-install-recommends", name]):
        if attempt[1] == "update" and shutil.which(name):
            break
        subprocess.run(sudo + attempt, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return shutil.which(name) is not None


def cpu_seconds(pid):
    """User and system time of the process, every thread of it."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# What the resident memory holds, by kind: the windows' pictures shared with the X server, the
# script engine's heaps, the other anonymous memory (the heaps, the threads' stacks) and the
# program's and libraries' files.
MEMORY_KINDS = ("pictures", "script", "heap", "files")


def memory_kinds(pid):
    """Resident MB of each of MEMORY_KINDS."""
    kinds = dict.fromkeys(MEMORY_KINDS, 0.0)
    kind = "files"
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields[0].endswith(":"):
                name = " ".join(fields[5:])
                kind = ("pictures" if name.startswith(("/memfd:xorg", "/SYSV")) else
                        "script" if name.startswith("/memfd:") and "QtQml" in name else
                        "files" if name.startswith("/") and not name.startswith("/memfd:") else "heap")
            elif fields[0] == "Rss:":
                kinds[kind] += int(fields[1]) / 1024
    return kinds


def kinds_text(added):
    return ", ".join(f"{k} {statistics.median(v):.1f}" for k, v in added.items())


def start(cmd, env):
    """Starts cmd; gives (seconds to the window mapped, to its first drawing,
    to the still window: its last drawing before the screen stayed unchanged
    and the process idle for QUIET, CPU seconds when still, the process,
    still running)."""
    begun = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def alive():
        if proc.poll() is not None:
            raise benchlib.CheckFailed(f"{cmd[0]} ended with {proc.returncode} before its window was still")

    got = wait_still(screen, begun, [proc.pid], QUIET, PATIENCE, alive=alive)
    if got is None:
        stop(proc)
        raise benchlib.CheckFailed(f"{cmd[0]}: no still window within {PATIENCE:.0f} s")
    mapped, first, still = got
    return mapped - begun, first - begun, still - begun, cpu_seconds(proc.pid), proc


with benchlib.Bench("startup") as bench:
    for name in (PEER, LIGHT):
        if not ensure_peer(name):
            raise benchlib.CheckFailed(f"{name} is missing and couldn't be installed (apt-get install -y {name})")
    work = str(bench.work)
    folder = os.path.join(work, "folder")
    make_folder(folder, count=ITEMS, folders=ITEMS // 25)
    bare = os.path.join(work, "bare.qml")
    with open(bare, "w") as f:
        f.write('import QtQuick\nimport QtQuick.Window\n'
                f'Window {{ width: {W}; height: {H}; visible: true; color: "#F3F3F3" }}\n')
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    config = os.path.join(work, "config")
    # The peer's window of the same size as ours, as it remembers one.
    os.makedirs(os.path.join(config, "pcmanfm-qt", "default"))
    with open(os.path.join(config, "pcmanfm-qt", "default", "settings.conf"), "w") as f:
        f.write(f"[Window]\nRememberWindowSize=true\nLastWindowWidth={W}\nLastWindowHeight={H}\n"
                "LastWindowMaximized=false\n")
    # Thunar's, in its settings channel (read by the settings daemon on the private bus).
    channels = os.path.join(config, "xfce4", "xfconf", "xfce-perchannel-xml")
    os.makedirs(channels)
    with open(os.path.join(channels, "thunar.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<channel name="thunar" version="1.0">\n'
                f'  <property name="last-window-width" type="int" value="{W}"/>\n'
                f'  <property name="last-window-height" type="int" value="{H}"/>\n'
                '  <property name="last-window-maximized" type="bool" value="false"/>\n</channel>\n')
    xvfb, display = start_xvfb()
    env = program_env(work, display, runtime, ORVANEL_DB=os.path.join(work, "bench.db"))
    bus, bus_address = start_session_bus(env)
    if bus_address:
        env["DBUS_SESSION_BUS_ADDRESS"] = bus_address
    try:
        screen = Screen(display)
        # The pointer in the screen's corner, away from every window: a start under a pointer
        # at rest would time an item's tip besides the start.
        Input(display).move(1919, 1079)
        sides = {"orvanel": [PROGRAM, folder], PEER: [PEER, folder], LIGHT: [LIGHT, folder],
                 "qml bare window": [QML, bare],
                 # The toolkit's floor: an empty window drawn as ours is without a graphics device.
                 "an empty Qt Quick window": [FLOOR, str(W), str(H)]}
        before = os.environ.get("ORV_BENCH_START_BEFORE")
        if before:
            sides["orvanel before"] = [before, folder]
        # One start each makes its settings (our database among them); the timed starts
        # open them as users do.
        for cmd in sides.values():
            stop(start(cmd, env)[4])
        turns = benchlib.turns_wanted(9)
        kinds = ("map", "first", "still", "cpu")
        timing = {(label, k): benchlib.Timing(label) for label in sides for k in kinds}
        labels = list(sides)
        for turn in range(turns):
            order = labels[turn % len(labels):] + labels[:turn % len(labels)]
            for label in order:
                mapped, first, still, cpu, proc = start(sides[label], env)
                stop(proc)
                for k, v in zip(kinds, (mapped, first, still, cpu)):
                    timing[(label, k)].add(v, cpu=cpu)
        peer = PEER
        bench.say(f"{ITEMS} items in the folder shown; a still window: no drawing for {QUIET:.1f} s")
        for other in (PEER, LIGHT):
            bench.figure(f"exec to the window mapped against {other}", timing[("orvanel", "map")],
                         timing[(other, "map")], target=1.0, latency=True)
        bench.figure("exec to the first frame", timing[("orvanel", "first")], timing[(peer, "first")],
                     latency=True)
        bench.figure("exec to a still window showing the folder", timing[("orvanel", "still")],
                     timing[(peer, "still")], target=1.0, latency=True, cpu=True)
        bench.figure(f"CPU of a start to a still window against {LIGHT}", timing[("orvanel", "cpu")],
                     timing[(LIGHT, "cpu")], target=1.2, latency=True)
        bench.figure(f"CPU of a start to a still window against {PEER}", timing[("orvanel", "cpu")],
                     timing[(PEER, "cpu")], latency=True)
        # Qt Quick's own floor: an empty window drawn in software.
        bench.figure("exec to the window mapped against an empty Qt Quick window", timing[("orvanel", "map")],
                     timing[("an empty Qt Quick window", "map")], latency=True)
        bench.figure("an empty Qt Quick window: exec to the window mapped against " + PEER,
                     timing[("an empty Qt Quick window", "map")], timing[(peer, "map")], latency=True)
        bench.figure("exec to the first frame against a bare qml window", timing[("orvanel", "first")],
                     timing[("qml bare window", "first")], target=2.5, latency=True)
        if before:
            bench.figure("exec to the window mapped against the build before", timing[("orvanel", "map")],
                         timing[("orvanel before", "map")], latency=True)
            bench.figure("exec to the first frame against the build before", timing[("orvanel", "first")],
                         timing[("orvanel before", "first")], latency=True)
            bench.figure("the build before: exec to the window mapped against " + PEER,
                         timing[("orvanel before", "map")], timing[(peer, "map")], latency=True)
            bench.figure("exec to a still window against the build before", timing[("orvanel", "still")],
                         timing[("orvanel before", "still")], latency=True)
            bench.figure("CPU of a start against the build before", timing[("orvanel", "cpu")],
                         timing[("orvanel before", "cpu")], latency=True)
            bench.figure("the build before: exec to a still window against " + PEER,
                         timing[("orvanel before", "still")], timing[(peer, "still")], latency=True)
            bench.figure("the build before: CPU of a start against " + PEER, timing[("orvanel before", "cpu")],
                         timing[(peer, "cpu")], latency=True)

        # Memory: one window (the median of MEMORY_STARTS starts), still and at rest, then a second
        # window of the same program on the same folder by a second start (which hands the folder to the
        # running program, ours as the peers): what it adds. A second window comes by each program's own
        # routes, timed on every side: a second start, and Ctrl+N in the first window (SECOND_ROUTES).
        def second_window(proc, route, cmd, kinds=None):
            before = rss_mb(proc.pid)
            kinds_before = memory_kinds(proc.pid)
            if route == "keys":
                shown = keys.top_windows()
                if not shown:
                    raise benchlib.CheckFailed(f"{cmd[0]}: no window to press Ctrl+N in")
                keys.focus(shown[-1])
            begun = time.perf_counter()
            if route == "keys":
                keys.chord("Control_L", "n")
            else:
                subprocess.run(cmd, env=env, check=True, capture_output=True, timeout=PATIENCE)
            got = wait_still(screen, begun, [proc.pid], QUIET, PATIENCE)
            if got is None:
                raise benchlib.CheckFailed(f"{cmd[0]}: no still second window by {route} within {PATIENCE:.0f} s")
            mapped, drawn, still = got
            time.sleep(REST)
            if kinds is not None:
                for k, v in memory_kinds(proc.pid).items():
                    kinds[k].append(v - kinds_before[k])
            return rss_mb(proc.pid) - before, mapped - begun, drawn - begun, still - begun

        keys = Input(display)
        builds = ["orvanel"] + (["orvanel before"] if before else [])
        memory = {label: {k: [] for k in ("one", "rest", "second", "both", "map", "frame")} for label in builds}
        # By kind: the first window at rest and what the second adds.
        rest_kinds = {label: {k: [] for k in MEMORY_KINDS} for label in builds}
        second_kinds = {label: {k: [] for k in MEMORY_KINDS} for label in builds}
        # The second window's map, first frame and still window by each route, every program.
        programs = builds + [PEER, LIGHT]
        routes = {(label, route, k): benchlib.Timing(label) for label in programs for route in SECOND_ROUTES
                  for k in ("map", "frame", "still")}
        peers = {}
        for n in range(MEMORY_STARTS):
            for route in SECOND_ROUTES:
                for label in programs if n % 2 == 0 else reversed(programs):
                    p = start(sides[label], env)[4]
                    one = rss_mb(p.pid)
                    time.sleep(REST)
                    rest_now, rest_kinds_now = rss_mb(p.pid), memory_kinds(p.pid)
                    added_kinds = {k: [] for k in MEMORY_KINDS}
                    added, mapped, drawn, still = second_window(p, route, sides[label], added_kinds)
                    both = rss_mb(p.pid)
                    stop(p)
                    for k, v in zip(("map", "frame", "still"), (mapped, drawn, still)):
                        routes[(label, route, k)].add(v)
                    if route != "start":
                        continue
                    if label in builds:
                        got = memory[label]
                        got["one"].append(one)
                        got["rest"].append(rest_now)
                        for k, v in rest_kinds_now.items():
                            rest_kinds[label][k].append(v)
                        for k, v in added_kinds.items():
                            second_kinds[label][k] += v
                        got["second"].append(added)
                        # Both windows together: what a second window adds rises where the first leaves
                        # less free room in its heap, which the sum shows apart.
                        got["both"].append(both)
                        got["map"].append(mapped)
                        got["frame"].append(drawn)
                    elif label not in peers:
                        peers[label] = (rest_now, added, mapped, drawn, {k: [v] for k, v in rest_kinds_now.items()},
                                        added_kinds)
        ones, rests, seconds = memory["orvanel"]["one"], memory["orvanel"]["rest"], memory["orvanel"]["second"]
        second_maps, second_frames = memory["orvanel"]["map"], memory["orvanel"]["frame"]
        one, rest = statistics.median(ones), statistics.median(rests)
        for route in SECOND_ROUTES:
            how = "Ctrl+N in the first window" if route == "keys" else "a second start"
            for other in (PEER, LIGHT):
                bench.figure(f"a second window by {how}: the request to a still window, against {other}",
                             routes[("orvanel", route, "still")], routes[(other, route, "still")], latency=True)
            bench.figure(f"a second window by {how}: the request to its window mapped, against {PEER}",
                         routes[("orvanel", route, "map")], routes[(PEER, route, "map")], latency=True)
        b = start(sides["qml bare window"], env)[4]
        bare_mb = rss_mb(b.pid)
        stop(b)
        b = start(sides["an empty Qt Quick window"], env)[4]
        floor_mb = rss_mb(b.pid)
        stop(b)

        def spread(values, unit):
            return f"{statistics.median(values):.{1 if unit == 'MB' else 3}f} {unit} ({min(values):.{1 if unit == 'MB' else 3}f}-{max(values):.{1 if unit == 'MB' else 3}f})"

        second = statistics.median(seconds)
        second_map = statistics.median(second_maps)
        peer_map = statistics.median(routes[(PEER, "start", "map")].times)
        load = os.getloadavg()[0]
        print(f"startup: resident memory (median of {MEMORY_STARTS} starts): one window still {spread(ones, 'MB')} (target at most "
              f"{ONE_WINDOW_MB} MB: {'met' if one <= ONE_WINDOW_MB else 'MISSED'}) | at rest ({REST:.0f} s after still, past its "
              f"opening stages) {spread(rests, 'MB')} (target at most {ONE_WINDOW_MB} MB: {'met' if rest <= ONE_WINDOW_MB else 'MISSED'}) | "
              f"a second window adds {spread(seconds, 'MB')} (target at most {SECOND_WINDOW_MB} MB: "
              f"{'met' if second <= SECOND_WINDOW_MB else 'MISSED'}) and maps {spread(second_maps, 's')} after the request "
              f"({PEER}'s {peer_map:.3f} s: {'met' if second_map <= peer_map else 'MISSED'}), its first frame "
              f"{spread(second_frames, 's')}, both windows {spread(memory['orvanel']['both'], 'MB')} | "
              + " | ".join(f"{name} {alone:.1f} MB, a second window adds {added:.1f} MB, maps in {mapped:.3f} s, "
                           f"first frame {drawn:.3f} s"
                           for name, (alone, added, mapped, drawn, _, _) in peers.items())
              + f" | bare qml window {bare_mb:.1f} MB | an empty Qt Quick window {floor_mb:.1f} MB | load {load:.1f}",
              flush=True)
        # The same figures by kind (MB, medians): the pictures are the windows' own, one a window.
        print("startup: resident memory by kind | one window at rest: " + kinds_text(rest_kinds["orvanel"])
              + " | a second window adds: " + kinds_text(second_kinds["orvanel"]) + " | "
              + " | ".join(f"{name} alone: {kinds_text(alone_kinds)}; its second window adds: {kinds_text(added_kinds)}"
                           for name, (_, _, _, _, alone_kinds, added_kinds) in peers.items()), flush=True)
        if before:
            old = memory["orvanel before"]
            print(f"startup: the build before (in the same turns): one window still {spread(old['one'], 'MB')} | at rest "
                  f"{spread(old['rest'], 'MB')} | a second window adds {spread(old['second'], 'MB')} (both windows "
                  f"{spread(old['both'], 'MB')}), maps "
                  f"{spread(old['map'], 's')} after the request, its first frame {spread(old['frame'], 's')}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        if bus:
            bus.terminate()
            bus.wait()
