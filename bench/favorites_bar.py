#!/usr/bin/env python3
"""The favourites bar with 500 stored favourites (40 on the bar) and four
windows open. From Enter in "Add to Favorites" until the last window has drawn
its bar with the new button: target under 100 ms. From Ctrl+D until the
dialog's first frame, against the text prompt ("Go to path") opening in the
same windows: target at most 1.2 times it. Each run is one event in a fresh
program (its own time); the runs take turns."""
from benchlib import Bench, Cmd, take_turns

with Bench("favorites_bar") as b:
    folder = b.work / "folder"
    folder.mkdir(parents=True)
    env = {"QT_QPA_PLATFORM": "offscreen"}
    cmd = lambda mode: Cmd(mode, [b.bin("favorites_bar"), mode, folder], env=env,  # noqa: E731
                           own_time=r"^last ([0-9.]+)")
    for mode in ("add", "dialog", "prompt"):
        out = cmd(mode).run()
        b.check(out[0] > 0, f"the {mode} run ends with its time")
    t = take_turns([cmd("add"), cmd("dialog"), cmd("prompt")])
    add_met = t["add"].median < 0.1
    b.figure("new favourite until the last of four windows shows it (500 stored)", t["add"], t["prompt"],
             note=f"target under 100 ms: {'met' if add_met else 'MISSED'}; peer: the text prompt opening",
             latency=True)
    b.figure("Ctrl+D until the dialog's first frame", t["dialog"], t["prompt"], target=1.2, latency=True)
