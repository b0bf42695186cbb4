#!/usr/bin/env python3
"""Folder comparison of two generated trees of 100,000 entries each (newer
and resized files, files and folders on one side only) against
`rsync -an --delete` listing the differences of the same trees. Checked
first: the same files to copy and to delete (rsync lists every file of a
folder that is on one side only, where the comparison has one row for the
folder: those are folded into their folder; a file whose size changed but
not its date is a conflict for the comparison, which rsync sends). Should one
comparison be quicker than most of a second, a run compares several times (a
new process each time), as many for both."""
from benchlib import Bench, Cmd, repeats_for, run, series, take_turns

COUNT = 100_000
COPY_RIGHT, DELETE_RIGHT, CONFLICT = 1, 3, 4


def fold(paths):
    """Leaves out every path below another path of the set."""
    kept = set()
    for p in sorted(paths):
        parts = p.split("/")
        if not any("/".join(parts[:i]) in kept for i in range(1, len(parts))):
            kept.add(p)
    return kept


with Bench("sync_compare") as b:
    prog = b.bin("sync_compare")
    left, right = b.work / "left", b.work / "right"
    run([prog, "gen", b.work, COUNT], capture_output=True)
    ours = Cmd("compare_for_sync", [prog, "compare", left, right])
    peer = Cmd("rsync -an --delete", ["rsync", "-an", "--delete", "-i", f"{left}/", f"{right}/"])
    rows = Cmd("rows", [prog, "compare", left, right, "--rows"]).output(b.work / "ours.txt").decode()
    copy, delete, conflict = set(), set(), set()
    for line in rows.splitlines()[1:]:
        action, path = line.split("\t", 1)
        {COPY_RIGHT: copy, DELETE_RIGHT: delete, CONFLICT: conflict}[int(action)].add(path)
    send, gone = set(), set()
    for line in peer.output(b.work / "rsync.txt").decode().splitlines():
        flags, path = line[:11].strip(), line[12:].rstrip("/")  # an 11-letter summary, a space, the path
        if flags == "*deleting":
            gone.add(path)
        elif flags.startswith(">f") or flags.startswith("cd"):
            send.add(path)
    b.check(len(copy) > 1000 and len(delete) > 100 and len(conflict) > 100,
            f"{len(copy)} items to copy, {len(conflict)} conflicts, {len(delete)} to delete")
    b.check_equal(copy | conflict, fold(send), "the same items to copy (or decide) as rsync sends")
    b.check_equal(delete, fold(gone), "the same items to delete as rsync")
    make = lambda n: [Cmd(c.label, series([c.argv] * n)) for c in (ours, peer)]
    n = repeats_for(make)
    t = take_turns(make(n))
    b.figure("2 × 100,000 entries", t["compare_for_sync"], t["rsync -an --delete"], per=n)
