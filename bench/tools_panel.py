#!/usr/bin/env python3
"""The tool band's three searches as a user runs them: the window's
controller in an offscreen window showing the band, from the press of the
button until the frame that shows the result (the program's own span), each
against its peer. Where one search is quick, a run repeats it (a new process
each time, its spans added up; the peer as many times) until the quicker
side's run lasts most of a second. Checked first: the same results as the
peer.
  compare: two trees of 100,000 entries      vs rsync -an --delete (target 1.2)
  find *.png: a tree of 200,000 entries      vs find -name '*.png'  (target 1.3)
  duplicates: 20,000 files (traps included)  vs jdupes -r           (target 1.2)"""
from benchlib import Bench, Cmd, repeats_for, run, series, take_turns

OWN = r"^elapsed_s=(\S+)$"
COPY_RIGHT, DELETE_RIGHT, CONFLICT = 1, 3, 4


def fold(paths):
    """Leaves out every path below another path of the set."""
    kept = set()
    for p in sorted(paths):
        parts = p.split("/")
        if not any("/".join(parts[:i]) in kept for i in range(1, len(parts))):
            kept.add(p)
    return kept


def body(text):
    """The listing between the status line and the time."""
    lines = text.decode().split("\n")
    return [l for l in lines[1:] if not l.startswith("elapsed_s=")]


def repeated(cmds):
    """The commands holding n repeats: gives f(n) for repeats_for."""
    return lambda n: [Cmd(c.label, series([c.argv] * n), own_time=c.own_time and c.own_time.pattern,
                          own_sum=True) for c in cmds]


def sets_of(lines):
    groups = "\n".join(lines).strip("\n").split("\n\n")
    return sorted(sorted(g.split("\n")) for g in groups if g)


with Bench("tools_panel") as b:
    panel = b.bin("tools_panel")
    run([b.bin("sync_compare"), "gen", b.work / "sync", 100_000], capture_output=True)
    run([panel, "gen-find", b.work / "find", 200_000], capture_output=True)
    run([b.bin("dupes"), "gen", b.work / "dupes", 20_000], capture_output=True)
    left, right, tree, dupes = b.work / "sync" / "left", b.work / "sync" / "right", b.work / "find", b.work / "dupes"

    # Compare: the rows the panel lists are what rsync sends or deletes.
    rows = body(Cmd("rows", [panel, "sync", left, right, "--list"]).output(b.work / "rows.txt"))
    copy, delete = set(), set()
    for line in rows:
        if line:
            action, path = line.split("\t", 1)
            (delete if int(action) == DELETE_RIGHT else copy).add(path)
    rsync = Cmd("rsync -an --delete", ["rsync", "-an", "--delete", "-i", f"{left}/", f"{right}/"])
    send, gone = set(), set()
    for line in rsync.output(b.work / "rsync.txt").decode().splitlines():
        flags, path = line[:11].strip(), line[12:].rstrip("/")
        if flags == "*deleting":
            gone.add(path)
        elif flags.startswith(">f") or flags.startswith("cd"):
            send.add(path)
    b.check_equal(copy, fold(send), "the panel's rows to copy (or decide) are what rsync sends")
    b.check_equal(delete, fold(gone), "the panel's rows to delete are what rsync deletes")
    t = take_turns([Cmd("compare", [panel, "sync", left, right], own_time=OWN), rsync])
    b.figure("compare 2 × 100,000 entries", t["compare"], t["rsync -an --delete"], target=1.2)

    # Find: the results are GNU find's.
    found = set(l for l in body(Cmd("results", [panel, "find", tree, "*.png", "--list"]).output(b.work / "f.txt")) if l)
    gnu = Cmd("find -name '*.png'", ["find", tree, "-name", "*.png"])
    b.check_equal(found, set(gnu.output(b.work / "gnu.txt").decode().split()), "the results are GNU find's")
    make = repeated([Cmd("find", [panel, "find", tree, "*.png"], own_time=OWN), gnu])
    n = repeats_for(make)
    t = take_turns(make(n))
    b.figure("find *.png in 200,000 entries", t["find"], t["find -name '*.png'"], target=1.3, per=n)

    # Duplicates: the sets are jdupes'.
    mine = sets_of(body(Cmd("sets", [panel, "dupes", dupes, "--list"]).output(b.work / "d.txt")))
    jdupes = Cmd("jdupes -r", ["jdupes", "-r", "-q", dupes])
    theirs = sets_of(jdupes.output(b.work / "j.txt").decode().split("\n"))
    b.check(len(mine) > 1000, f"{len(mine)} sets found")
    b.check_equal(mine, theirs, "the same sets as jdupes")
    make = repeated([Cmd("duplicates", [panel, "dupes", dupes], own_time=OWN), jdupes])
    n = repeats_for(make)
    t = take_turns(make(n))
    b.figure("duplicates of 20,000 files", t["duplicates"], t["jdupes -r"], target=1.2, per=n)
