#!/usr/bin/env python3
"""Rule matching: a five-clause rule (extension, size range, date,
attributes, name wildcard) over 1,000,000 generated in-memory items, as
many passes a run as make it last most of a second, timed inside the program (making the items is no part of it).
No peer: the figure is the items tested per second. Checked first: the
count of matches is the one the seeded generator gives (no peer to ask)."""
from benchlib import Bench, Cmd, repeats_for, take_turns

COUNT = 1_000_000

with Bench("rule_match") as b:
    prog = b.bin("rule_match")
    matches = lambda passes: Cmd("rule_matches", [prog, COUNT, passes], own_time=r"^seconds ([0-9.]+)$")
    text = matches(1).output(b.work / "out.txt").decode()
    # The generator is seeded: its items give the same matches every run.
    b.check("1000000 items, 26560 matched" in text, "26,560 of 1,000,000 items match, as generated")
    passes = repeats_for(lambda n: [matches(n)])
    t = take_turns([matches(passes)])
    b.figure("1,000,000 items, five clauses", t["rule_matches"], per=passes, rate=(COUNT, " items"))
