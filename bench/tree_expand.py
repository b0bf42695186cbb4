#!/usr/bin/env python3
"""Expanding a folder of 10,000 subfolders in the folder tree of a real
window: from the click on its expander until its rows are in the model and a
frame with them is drawn (the program's own time): the latency of one click.
Target: within 300 ms; no peer. Checked first: 10,000 rows come."""
import subprocess

from benchlib import Bench, Cmd, take_turns

COUNT = 10_000

with Bench("tree_expand") as b:
    big = b.work / "parent" / "big"
    big.mkdir(parents=True)
    for i in range(COUNT):
        (big / f"folder {i}").mkdir()
    argv = [b.bin("tree_expand"), b.work / "parent", "big"]
    out = subprocess.run(argv, capture_output=True, text=True, env=None)
    lines = out.stdout.split()
    b.check(out.returncode == 0 and len(lines) == 2 and int(lines[1]) == COUNT,
            f"{COUNT} rows come ({out.returncode}: {out.stdout.strip()} {out.stderr[-300:]})")
    ours = Cmd("expand", argv, env={"QT_QPA_PLATFORM": "offscreen"}, own_time=r"^([0-9.]+)$")
    t = take_turns([ours])
    met = t["expand"].median <= 0.3
    b.figure(f"{COUNT} subfolders expanded, rows on screen", t["expand"],
             note=f"target 300 ms: {'met' if met else 'MISSED'}", latency=True)
