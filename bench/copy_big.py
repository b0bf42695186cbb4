#!/usr/bin/env python3
"""One 2 GiB file copied by a copy job and by `cp -r` on the same disk
(bench/copies.py says how they are timed). Target: the time of cp within
5% (95% of its throughput). Checked before the figure: both
copies of the last turn hold the source's bytes."""
import filecmp
import os

from benchlib import Bench
from copies import copy_turns

with Bench("copy_big") as b:
    src = b.work / "src"
    src.mkdir()
    with open(src / "big.bin", "wb") as f:
        for _ in range(32):
            f.write(os.urandom(64 << 20))
    t, by_job, by_cp, n = copy_turns(b, src / "big.bin")
    b.check(filecmp.cmp(src / "big.bin", by_job / "big.bin", shallow=False), "the job's copy holds the same bytes")
    b.check(filecmp.cmp(src / "big.bin", by_cp / "big.bin", shallow=False), "cp's copy holds the same bytes")
    b.figure("2 GiB file", t["copy job"], t["cp -r"], per=n, target=1.05)
