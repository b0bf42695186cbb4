#!/usr/bin/env python3
"""50,000 files of 4 KiB (50 folders of 1,000) copied through the window
(its Copy to other, the source selected on one side and the destination
shown on the other) and by `cp -r` on the same disk (bench/copies.py says how
they are timed): ours from the command to the frame that shows the job ended
with its data on disk, as the user waits. The job writes its destination's
file system to disk itself before it ends (most of it while it copies); a
sync started at its end still counts, should anything be left. Target:
within 0.9x the time of `cp -r && sync`.
Checked before the figure: both copies of the last turn hold the same
files with the same bytes as the source."""
import os

from benchlib import Bench, tree_digest
from copies import copy_turns

with Bench("copy_small") as b:
    src = b.work / "src"
    block = os.urandom(4096)
    for d in range(50):
        folder = src / f"d{d:02}"
        folder.mkdir(parents=True)
        for i in range(1000):
            (folder / f"f{i:04}.dat").write_bytes(block)
    t, by_job, by_cp, n = copy_turns(b, src, window=True)
    want = tree_digest(src)
    b.check_equal(tree_digest(by_job / "src"), want, "the job's copy holds the same files")
    b.check_equal(tree_digest(by_cp / "src"), want, "cp's copy holds the same files")
    b.figure("50,000 files of 4 KiB through the window, to its end shown and on disk", t["copy job"], t["cp -r"],
             per=n, target=0.9)
