#!/usr/bin/env python3
"""Rule matching: a five-clause rule (extension, size range, date,
attributes, name wildcard) over 1,000,000 generated in-memory items, ten
passes a run, timed inside the program (making the items is no part of it).
No peer: the figure is the items tested per second. Checked first: the
count of matches is the one the seeded generator gives (no peer to ask)."""
from benchlib import Bench, Cmd, take_turns

COUNT, PASSES = 1_000_000, 10

with Bench("rule_match") as b:
    prog = b.bin("rule_match")
    ours = Cmd("rule_matches", [prog, COUNT, PASSES], own_time=r"^seconds ([0-9.]+)$")
    text = ours.output(b.work / "out.txt").decode()
    # The generator is seeded: its items give the same matches every run.
    b.check("1000000 items, 26560 matched" in text, "26,560 of 1,000,000 items match, as generated")
    t = take_turns([ours])
    b.figure("1,000,000 items, five clauses", t["rule_matches"], per=PASSES, rate=(COUNT, " items"))
