#!/usr/bin/env python3
"""50,000 files of 4 KiB (50 folders of 1,000) copied by a copy job and by
`cp -r` on the same disk (bench/copies.py says how they are timed). Target:
within 1.1× the time of cp.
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
    t, by_job, by_cp, n = copy_turns(b, src)
    want = tree_digest(src)
    b.check_equal(tree_digest(by_job / "src"), want, "the job's copy holds the same files")
    b.check_equal(tree_digest(by_cp / "src"), want, "cp's copy holds the same files")
    b.figure("50,000 files of 4 KiB", t["copy job"], t["cp -r"], per=n, target=1.1)
