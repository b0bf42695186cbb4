#!/usr/bin/env python3
"""Natural-order sort of 1,000,000 generated names (digits, case, accents):
our stable sort with natural_cmp (one thread) against `sort -V`, as it runs
by default (several threads) and on one thread. Checked first: both give
the same names, as many times each."""
import collections

from benchlib import Bench, Cmd, run, take_turns

COUNT = 1_000_000

with Bench("natural_sort") as b:
    prog = b.bin("natural_sort")
    names = b.work / "names.txt"
    run([prog, "gen", COUNT, names])
    ours = Cmd("natural_cmp", [prog, "sort", names, b.work / "ours.txt"])
    peer = Cmd("sort -V", ["sort", "-V", names, "-o", b.work / "theirs.txt"], env={"LC_ALL": "C.UTF-8"})
    peer1 = Cmd("sort -V --parallel=1", ["sort", "-V", "--parallel=1", names, "-o", b.work / "theirs1.txt"],
                env={"LC_ALL": "C.UTF-8"})
    for c in (ours, peer):
        c.run()
    mine = (b.work / "ours.txt").read_bytes().splitlines()
    theirs = (b.work / "theirs.txt").read_bytes().splitlines()
    b.check(len(mine) == COUNT, f"{COUNT:,} names sorted")
    b.check(collections.Counter(mine) == collections.Counter(theirs), "the same names as sort -V, as many times each")
    t = take_turns([ours, peer, peer1])
    b.figure("1,000,000 names", t["natural_cmp"], t["sort -V"])
    b.figure("1,000,000 names, one thread each", t["natural_cmp"], t["sort -V --parallel=1"])
