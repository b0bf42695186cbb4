#!/usr/bin/env python3
""""Select matches" in the filter editor with one line "Name matches *.jpg"
over a display of 100,000 items in memory (the rule compiled, every entry
matched as the editor matches names, the selection and the changed rows
set), against the pipe's `select '*.jpg'` on the same display (its wildcard
selection), both through the program's own operations, timed inside the
program. Checked first: both select the same 20,000 items."""
from benchlib import Bench, Cmd, repeats_for, take_turns

COUNT = 100_000

with Bench("filter_select") as b:
    prog = b.bin("filter_select")

    def run(op, n):
        return Cmd(op, [prog, COUNT, op, n, "*.jpg"], own_time=r"^seconds ([0-9.]+)$")

    for op in ("rule", "pipe"):
        out = run(op, 1).output(b.work / f"{op}.txt").decode().split()
        b.check(out[-1] == str(COUNT // 5), f"{op}: {COUNT // 5:,} items selected")
    n = repeats_for(lambda k: [run("rule", k), run("pipe", k)])
    t = take_turns([run("rule", n), run("pipe", n)])
    b.figure("100,000 items, Name matches *.jpg", t["rule"], t["pipe"], target=1.5, per=n)
