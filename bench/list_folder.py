#!/usr/bin/env python3
"""Listing a folder of 100,000 items into entries (names, sizes, times and
attributes, as a pane lists them; nothing sorted) against
`find -maxdepth 1 -printf '%s %T@ %p\\n'`, which stats every item and prints
its size and time; `ls -f` (names only, no call per item) is timed beside
them as the floor. Each run lists the folder several times, as many for
each command of a comparison, so that the quicker one's run lasts most of a
second. Checked first: the same names, sizes and times as find gives."""
from benchlib import Bench, Cmd, repeats_for, take_turns
from folders import make_folder


def commands(folder, n):
    ours = Cmd("list_folder", [b.bin("list_folder"), folder, n])
    find = Cmd("find -printf", ["find"] + [folder] * n + ["-maxdepth", "1", "-printf", "%s %T@ %p\\n"],
               env={"LC_ALL": "C.UTF-8"})
    ls_f = Cmd("ls -f", ["ls", "-f"] + [folder] * n, env={"LC_ALL": "C.UTF-8"})
    return ours, find, ls_f


with Bench("list_folder") as b:
    folder = b.work / "d"
    items = make_folder(folder)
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
    n = repeats_for(lambda n: commands(folder, n)[:2])
    ours, find, _ = commands(folder, n)
    t = take_turns([ours, find])
    b.figure("100,000 items, against find -printf", t["list_folder"], t["find -printf"], target=1.5, per=n)
    n = repeats_for(lambda n: commands(folder, n)[::2])
    ours, _, ls_f = commands(folder, n)
    t = take_turns([ours, ls_f])
    b.figure("100,000 items, against ls -f (floor)", t["list_folder"], t["ls -f"], per=n)
