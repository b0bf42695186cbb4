#!/usr/bin/env python3
"""Preferences and the command palette in a real window (offscreen). From the
command "prefs" (what `--send run prefs` runs) until the first frame that
shows the dialog, opened first once the window has been idle (the dialog is
made at its first opening): target at most 3 frame intervals (50 ms at 60 Hz),
and beside it the text prompt ("Go to path") opening as the peer; the same at
the window's first frame. With 1,000 user
commands, 1,000 favourites and 30 recent folders in the palette: the ranking
and rows of one typed letter, target at most 2 ms; and a typed letter until
its rows are drawn, with the longest frame of that run, target 16.7 ms. Each
run is one event in a fresh program (its own time); the runs take turns."""
import re

from benchlib import Bench, Cmd, take_turns

FRAME = 1 / 60

with Bench("prefs_palette") as b:
    folder = b.work / "folder"
    folder.mkdir(parents=True)
    for i in range(20):
        (folder / f"f{i}.txt").write_text("x")
    env = {"QT_QPA_PLATFORM": "offscreen"}
    cmd = lambda mode, pattern=r"^last ([0-9.]+)": Cmd(  # noqa: E731
        mode if pattern.startswith("^last") else mode + " frame", [b.bin("prefs_palette"), mode, folder], env=env,
        own_time=pattern)
    for mode in ("prefs", "prefs-first", "prompt", "rank", "key"):
        out = cmd(mode).run()
        b.check(out[0] > 0, f"the {mode} run ends with its time")
    t = take_turns([cmd("prefs"), cmd("prefs-first"), cmd("prompt")])
    opening = t["prefs"].median
    b.figure("run prefs until the dialog's first frame", t["prefs"], t["prompt"], latency=True, limit=3 * FRAME,
             note=f"{opening / FRAME:.2f} frame intervals (target at most 3); the dialog is made at this opening; "
                  "peer: the text prompt opening")
    b.figure("the same at the window's first frame", t["prefs-first"], t["prompt"],
             latency=True, limit=3 * FRAME,
             note=f"{t['prefs-first'].median / FRAME:.2f} frame intervals; the dialog is made at this opening")
    r = take_turns([cmd("rank"), cmd("key"), cmd("key", r"^frame ([0-9.]+)")])
    b.figure("palette ranking alone of one typed letter (2,030 candidates)", r["rank"], latency=True, limit=0.002,
             note="target at most 2 ms a keystroke")
    b.figure("a typed letter until the palette's rows are drawn", r["key"], latency=True,
             note="the whole way from the key to the frame")
    b.figure("the longest frame of that run", r["key frame"], latency=True, limit=FRAME,
             note="target no frame over 16.7 ms")
