#!/usr/bin/env python3
"""The frames of a real window's Details view (offscreen platform) while
its Dimensions column fills over a folder of 10,000 JPEGs (800 x 600, each
file of its own bytes): the column added, then a new frame asked for after
each frame from the start of the column's load until every row has its
cell. Figure: the 95th percentile of the waits between frames of each run
(a latency, limit 16.7 ms: a frame every display refresh), with the longest
wait and the idle window's own percentile (the same frames asked for before
the load starts) in the note. No peer. Checked first: every row gets its
dimensions. ORV_BENCH_PICTURES sets the count."""
import os
import re
import subprocess

from benchlib import Bench, CheckFailed, Timing, run, turns_wanted

COUNT = int(os.environ.get("ORV_BENCH_PICTURES", "10000"))
LIMIT_MS = 16.7
CONVERT = next((p for p in ("/usr/bin/convert-im6.q16", "/usr/bin/convert") if os.path.exists(p)), "convert")

with Bench("property_frames") as b:
    pics = b.work / "pics"
    pics.mkdir()
    source = b.work / "source.jpg"
    run([CONVERT, "-size", "800x600", "plasma:fractal", "-quality", "85", source])
    data = source.read_bytes()
    for i in range(COUNT):
        (pics / f"p{i:05}.jpg").write_bytes(data + f"{i:08}".encode())

    def one():
        p = subprocess.run([b.bin("property_frames"), pics, "System.Image.Dimensions"], capture_output=True,
                           text=True, timeout=900, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        got = dict(re.findall(r"^(\w+) ([0-9.]+)$", p.stdout, re.M))
        if p.returncode != 0 or "p95" not in got:
            raise CheckFailed(f"the window failed ({p.returncode}): {p.stderr[-500:]}")
        return {k: float(v) for k, v in got.items()}

    first = one()
    b.check(first["filled"] == COUNT, f"all {COUNT:,} rows get their dimensions ({first['filled']:.0f})")
    p95, longest, idle, fill, frames = Timing("p95 of frame waits"), [], [], [], []
    for _ in range(turns_wanted()):
        r = one()
        p95.add(r["p95"] / 1000)
        longest.append(r["longest"])
        idle.append(r["idle_p95"])
        fill.append(r["seconds"])
        frames.append(r["frames"])
    mid = lambda xs: sorted(xs)[len(xs) // 2]
    b.figure(f"95th percentile frame wait while Dimensions fills over {COUNT:,} pictures", p95, latency=True,
             limit=LIMIT_MS / 1000,
             note=f"longest wait {mid(longest):.0f} ms (worst {max(longest):.0f}); {mid(frames):.0f} frames in "
                  f"{mid(fill):.2f} s of filling; idle window's p95 {mid(idle):.1f} ms")
