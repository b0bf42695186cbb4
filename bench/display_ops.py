#!/usr/bin/env python3
"""A display's own work on 100,000 items in memory, through the program's
operations and rows model: select all and invert (target under 100 ms each,
only the rows' `selected` role changing), one letter typed in the filter bar
(target under 50 ms: filter, rows and status), and a click on the Size
heading (target under 150 ms: sorted again and the rows made, no read).
No program does the same work on its own, so the figures stand alone (no
peer); each is timed inside its program, per operation: the latency of one
click or key. Checked first: the
whole folder is selected, the filter keeps exactly the names holding the
letter, and the largest item comes first after the click."""
import random

from benchlib import Bench, Cmd, take_turns
from folders import EXTS, STEMS

COUNT = 100_000
REPEATS = 10

with Bench("display_ops") as b:
    rng = random.Random(30)
    items = {}
    while len(items) < COUNT:
        name = f"{rng.choice(STEMS)}{rng.randrange(1, 100000)}{rng.choice(EXTS)}"
        items.setdefault(name, int(rng.paretovariate(1.2) * 2000))
    names = b.work / "names.tsv"
    names.write_text("".join(f"{n}\t{s}\n" for n, s in items.items()))

    def last_line(op, *extra):
        out = Cmd(op, [b.bin("display_ops"), names, op, 1, *extra]).output(b.work / f"{op}.out")
        return int(out.decode().split()[-1])

    b.check_equal(last_line("select-all"), COUNT, "select all and two inverts leave every row selected")
    b.check_equal(last_line("filter", "a"), sum(1 for n in items if "a" in n.lower()),
                  "the filter keeps the names holding an a")
    b.check_equal(last_line("sort-size"), max(items.values()), "the largest item first after the Size click")

    for op, per, label, target_ms in [("select-all", 3 * REPEATS, "select all / invert", 100),
                                      ("filter", REPEATS, "one letter in the filter", 50),
                                      ("sort-size", REPEATS, "Size heading click (re-sort)", 150)]:
        cmd = Cmd(label, [b.bin("display_ops"), names, op, REPEATS], own_time=r"^seconds ([0-9.]+)$")
        t = take_turns([cmd])
        b.figure(f"{COUNT:,} rows, {label}", t[label], per=per, note=f"target under {target_ms} ms", latency=True)
