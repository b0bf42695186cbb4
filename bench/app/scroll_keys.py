"""Scrolling by keys in the program's real window under a private X server:
a folder of 3,000 items in the Details view (the folder tree hidden: its
rows follow every change of the folders around), the pointer resting over
the list, PageDown pressed again and again with the window left alone between
presses. The X server's damage reports say when the window draws. Figures:
the time from a key to the first frame that shows it (target at most 50 ms),
and from a key to the last frame the window draws before it goes idle
(target at most 300 ms: the key's own frames, the scroll bar moving for 120
ms among them; a frame later than those, with nothing new to show, is one a
timer drew, as an item tip opening under the resting pointer was). The
window is idle between keys: nothing drawn for 1.5 seconds."""
import os
import subprocess
import sys
import time

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402
from folders import make_folder  # noqa: E402
from xscreen import Input, Screen, start_session_bus, start_xvfb  # noqa: E402

ITEMS = 3000
IDLE = 1.5
PATIENCE = 60.0


def settle(screen, since, quiet=IDLE):
    """Waits until nothing was drawn for `quiet` seconds; gives the times of
    the drawings since `since`."""
    deadline = time.perf_counter() + PATIENCE
    while time.perf_counter() < deadline:
        time.sleep(0.02)
        draws = [t for t, k in screen.since(since) if k == "draw"]
        last = draws[-1] if draws else since
        if time.perf_counter() - last >= quiet:
            return draws
    raise benchlib.CheckFailed(f"the window kept drawing for {PATIENCE:.0f} s")


with benchlib.Bench("scroll_keys") as bench:
    work = str(bench.work)
    folder = os.path.join(work, "folder")
    make_folder(folder, count=ITEMS, folders=ITEMS // 50)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_DATA_HOME=os.path.join(work, "data"), ORVANEL_DB=os.path.join(work, "bench.db"),
               ORVANEL_SKIP_START="1", ORVANEL_SKIP_UPDATES="1")
    for name in ("ORVANEL_LANG", "QT_QUICK_BACKEND", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
        env.pop(name, None)
    bus, bus_address = start_session_bus(env)
    if bus_address:
        env["DBUS_SESSION_BUS_ADDRESS"] = bus_address
    proc = None
    try:
        screen = Screen(display)
        keys = Input(display)
        begun = time.perf_counter()
        proc = subprocess.Popen([PROGRAM, "--hide-tree", "--view", "details", folder], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.perf_counter() + PATIENCE
        while not [t for t, k in screen.since(begun) if k == "map"]:
            if proc.poll() is not None or time.perf_counter() > deadline:
                raise benchlib.CheckFailed("the window wasn't shown")
            time.sleep(0.05)
        settle(screen, begun)
        windows = keys.top_windows()
        bench.check(bool(windows), "the window is shown")
        keys.focus(windows[-1])
        # The pointer at rest over the rows, in the middle of the list.
        keys.move(700, 450)
        settle(screen, time.perf_counter())
        first, last = benchlib.Timing("orvanel"), benchlib.Timing("orvanel")
        for turn in range(benchlib.turns_wanted(12)):
            pressed = time.perf_counter()
            keys.key("Next")
            draws = settle(screen, pressed)
            if not draws:
                raise benchlib.CheckFailed(f"key {turn + 1} drew nothing")
            if os.environ.get("ORV_BENCH_SHOW"):  # every drawing after each key
                bench.say(f"key {turn + 1}: drawn at " + " ".join(f"{(t - pressed) * 1000:.0f}" for t in draws) + " ms")
            first.add(draws[0] - pressed)
            last.add(draws[-1] - pressed)
        bench.figure("PageDown to its first frame", first, latency=True, limit=0.050)
        bench.figure("PageDown to the last frame before the window is idle", last, latency=True, limit=0.300,
                     note=f"idle: nothing drawn for {IDLE} s; the key's frames hold the scroll bar's 120 ms motion")
    finally:
        if proc:
            proc.terminate()
            proc.wait(30)
        xvfb.terminate()
        xvfb.wait()
        if bus:
            bus.terminate()
            bus.wait()
