#!/usr/bin/env python3
"""Listing a folder of 100,000 items into entries (names, sizes, times and
attributes, as a pane lists them; nothing sorted) against
`find -maxdepth 1 -printf '%s %T@ %p\\n'`, which stats every item and prints
its size and time; `ls -f` (names only, no call per item) is timed beside
them as the floor. Each run lists the folder ten times (each command the
same). Checked first: the same names, sizes and times as find gives."""
from benchlib import Bench, Cmd, take_turns
from folders import make_folder

REPEATS = 10

with Bench("list_folder") as b:
    folder = b.work / "d"
    items = make_folder(folder)
    ours = Cmd("list_folder", [b.bin("list_folder"), folder, REPEATS])
    find = Cmd("find -printf", ["find"] + [folder] * REPEATS + ["-maxdepth", "1", "-printf", "%s %T@ %p\\n"],
               env={"LC_ALL": "C.UTF-8"})
    ls_f = Cmd("ls -f", ["ls", "-f"] + [folder] * REPEATS, env={"LC_ALL": "C.UTF-8"})
    mine = {}
    for line in Cmd("print", [b.bin("list_folder"), folder, 1, "--print"]).output(b.work / "o").decode().splitlines():
        size, ms, name = line.split(" ", 2)
        mine[name] = (int(size), int(ms) // 1000)
    theirs = {}
    one = Cmd("find", ["find", folder, "-mindepth", "1", "-maxdepth", "1", "-printf", "%s %T@ %f\\n"])
    for line in one.output(b.work / "p").decode().splitlines():
        size, t, name = line.split(" ", 2)
        theirs[name] = (0 if items[name][0] else int(size), int(float(t)))
    b.check(len(mine) == 100_000, "100,000 entries listed")
    b.check_equal(mine, theirs, "the same names, sizes and times as find")
    t = take_turns([ours, find, ls_f])
    b.figure("100,000 items, against find -printf", t["list_folder"], t["find -printf"], target=1.5, per=REPEATS)
    b.figure("100,000 items, against ls -f (floor)", t["list_folder"], t["ls -f"], per=REPEATS)
