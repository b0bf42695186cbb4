#!/usr/bin/env python3
"""Listing a folder of 100,000 items into entries (names, sizes, times and
attributes, as a pane lists them; nothing sorted) against
`find -maxdepth 1 -printf '%s %T@ %p\\n'`, which stats every item and prints
its size and time; `ls -f` (names only, no call per item) is timed beside
them as the floor. Each run lists the folder several times, as many for
each command of a comparison, so that the quicker one's run lasts most of a
second. Checked first: the same names, sizes and times as find gives.

Against find both wall and CPU time are given: ours describes the items on
up to eight threads, find on one, so a lower wall time alone may hide more
work. Each side's CPU time is that of the whole process (every thread, user
and system). Printed besides: min / median / max of each side and of the
paired ratios (the two commands run in turn, each turn gives one ratio), and
the load average before and after."""
import os
import resource
import statistics

from benchlib import Bench, Cmd, Timing, repeats_for, turns_wanted
from folders import make_folder


def commands(folder, n):
    ours = Cmd("list_folder", [b.bin("list_folder"), folder, n])
    find = Cmd("find -printf", ["find"] + [folder] * n + ["-maxdepth", "1", "-printf", "%s %T@ %p\\n"],
               env={"LC_ALL": "C.UTF-8"})
    ls_f = Cmd("ls -f", ["ls", "-f"] + [folder] * n, env={"LC_ALL": "C.UTF-8"})
    return ours, find, ls_f


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def turns_with_cpu(cmds):
    """Like take_turns, with the CPU time of each run (the command and every
    thread of it, which the launcher waits for) beside its wall time; gives
    ({label: wall Timing}, {label: CPU Timing})."""
    wall = {c.label: Timing(c.label) for c in cmds}
    cpu = {c.label: Timing(c.label) for c in cmds}
    for c in cmds:
        c.run()
    for k in range(turns_wanted()):
        r = k % len(cmds)
        for c in cmds[r:] + cmds[:r]:
            before = children_cpu()
            seconds, rss = c.run()
            cpu[c.label].times.append(children_cpu() - before)
            cpu[c.label].rss_kb.append(rss)
            wall[c.label].times.append(seconds)
            wall[c.label].rss_kb.append(rss)
    return wall, cpu


def spread(values, scale=1.0, unit=" ms"):
    v = sorted(x * scale for x in values)
    return f"min {v[0]:.3g}{unit} / median {statistics.median(v):.3g}{unit} / max {v[-1]:.3g}{unit}"


def load():
    return "load average " + " ".join(f"{x:.1f}" for x in os.getloadavg())


def show_pair(what, ours, peer, per):
    """The spread of each side (per listing) and of the paired ratios."""
    ratios = [a / p for a, p in zip(ours.times, peer.times)]
    b.say(f"{what}: ours {spread(ours.times, 1000 / per)}; {peer.label} {spread(peer.times, 1000 / per)}; "
          f"paired ratio {spread(ratios, unit='')}")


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
    b.say(f"before the runs: {load()}")
    n = repeats_for(lambda n: commands(folder, n)[:2])
    ours, find, _ = commands(folder, n)
    wall, cpu = turns_with_cpu([ours, find])
    show_pair("wall against find -printf", wall["list_folder"], wall["find -printf"], n)
    show_pair("CPU against find -printf", cpu["list_folder"], cpu["find -printf"], n)
    b.figure("100,000 items, against find -printf", wall["list_folder"], wall["find -printf"], target=1.5, per=n)
    b.figure("100,000 items, CPU against find -printf", cpu["list_folder"], cpu["find -printf"], target=1.0, per=n,
             note="CPU of every thread: ours up to eight, find one")
    n = repeats_for(lambda n: commands(folder, n)[::2])
    ours, _, ls_f = commands(folder, n)
    wall, cpu = turns_with_cpu([ours, ls_f])
    show_pair("wall against ls -f", wall["list_folder"], wall["ls -f"], n)
    show_pair("CPU against ls -f", cpu["list_folder"], cpu["ls -f"], n)
    b.figure("100,000 items, against ls -f (floor)", wall["list_folder"], wall["ls -f"], target=3, per=n)
    b.say(f"after the runs: {load()}")
