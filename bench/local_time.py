#!/usr/bin/env python3
"""Local-time conversions as the date columns make them (UTC file times to
local calendar fields), with TZ unset, the usual desktop case where the
zone comes from /etc/localtime, against the same with TZ set to that same
zone. 100,000 conversions, as many times a run (the same for both) as make
the quicker run last most of a second, timed inside the program.
Target: TZ unset within 2× of TZ set. Checked first: both give the same
fields."""
from benchlib import Bench, Cmd, repeats_for, take_turns

COUNT = 100_000


def commands(n):
    return [Cmd("TZ unset", [prog, COUNT, n], env={"TZ": None}, own_time=r"^seconds ([0-9.]+)$"),
            Cmd("TZ set", [prog, COUNT, n], env={"TZ": ":/etc/localtime"}, own_time=r"^seconds ([0-9.]+)$")]


with Bench("local_time") as b:
    prog = b.bin("local_time")
    unset, set_ = commands(1)
    sums = [c.output(b.work / c.label.replace(" ", "_")).split(b"\n")[0] for c in (unset, set_)]
    b.check_equal(sums[0], sums[1], "the same local fields either way")
    n = repeats_for(commands)
    t = take_turns(commands(n))
    b.figure("100,000 conversions", t["TZ unset"], t["TZ set"], target=2.0, per=n)
