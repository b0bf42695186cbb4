#!/usr/bin/env python3
"""The duplicate finder (exact contents) over 50,000 generated files with
traps (same size but other bytes; same first 64 KiB but other tails) against
`jdupes -r` on the same tree. Checked first: both find the same sets."""
from benchlib import Bench, Cmd, run, take_turns

COUNT = 50_000


def sets_of(text):
    groups = text.decode().strip("\n").split("\n\n")
    return sorted(sorted(g.split("\n")) for g in groups if g)


with Bench("dupes") as b:
    prog = b.bin("dupes")
    tree = b.work / "tree"
    run([prog, "gen", tree, COUNT], capture_output=True)
    ours = Cmd("find_duplicates", [prog, "find", tree])
    peer = Cmd("jdupes -r", ["jdupes", "-r", "-q", tree])
    mine = Cmd("sets", [prog, "find", tree, "--sets"]).output(b.work / "ours.txt")
    mine = mine.split(b"\n", 1)[1]
    mine_sets, their_sets = sets_of(mine), sets_of(peer.output(b.work / "theirs.txt"))
    b.check(len(mine_sets) > 1000, f"{len(mine_sets)} sets found")
    b.check_equal(mine_sets, their_sets, "the same sets of files as jdupes")
    t = take_turns([ours, peer])
    b.figure(f"{COUNT:,} files", t["find_duplicates"], t["jdupes -r"])
