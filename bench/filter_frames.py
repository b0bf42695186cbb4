#!/usr/bin/env python3
"""The window's frames while the filter editor selects by "Text inside
contains" over 2,000 text files of 64 KiB (one in three holding the word):
a real window on the offscreen platform asks for a frame after every frame
from the press of "Select matches" to the frame that shows the selection.
Figure: the longest wait for a frame in each run (limit 100 ms). Checked in
every run: the editor says "Selecting…" while the worker reads, and the
selection is the 667 files."""
import random
import re
import subprocess

from benchlib import Bench, Timing, turns_wanted

COUNT = 2000
SIZE = 64 * 1024
WORD = "zanzibar"
LIMIT_MS = 100

with Bench("filter_frames") as b:
    folder = b.work / "texts"
    folder.mkdir(exist_ok=True)
    rng = random.Random(51)
    words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"]
    for i in range(COUNT):
        text = []
        size = 0
        while size < SIZE:
            w = rng.choice(words)
            text.append(w)
            size += len(w) + 1
        if i % 3 == 0:
            text[rng.randrange(len(text))] = WORD
        with open(folder / f"t{i:04}.txt", "w") as f:
            f.write(" ".join(text)[:SIZE])
    longest, matching = Timing("orvanel"), Timing("orvanel")
    for turn in range(turns_wanted(8)):
        run = subprocess.run([b.bin("filter_frames"), str(folder), WORD], capture_output=True, text=True, timeout=300)
        b.check(run.returncode == 0, f"run {turn + 1} ended well (exit {run.returncode})")
        got = dict(re.findall(r"^(longest|frames|matching|selecting) ([0-9.]+)$", run.stdout, re.M))
        b.check(got.get("selecting") == "1", f"run {turn + 1}: \"Selecting…\" shown while it ran")
        b.check(re.search(r"^Selected 667 of 2,?000 items here$", run.stdout, re.M) is not None,
                f"run {turn + 1}: the 667 files selected")
        longest.add(float(got["longest"]) / 1000)
        matching.add(float(got["matching"]) / 1000)
    b.figure("Longest wait for a frame while Text inside selects among 2,000 files", longest, latency=True,
             note=f"limit {LIMIT_MS} ms")
    b.figure("Select matches to the end of the matching, drawn all along", matching, latency=True)
    worst = max(longest.times) * 1000
    b.check(worst <= LIMIT_MS, f"no frame waited longer than {LIMIT_MS} ms (longest {worst:.0f} ms)")
