#!/usr/bin/env python3
"""A Find for a list of names, "*.jpg; *.png; *.gif", as the tool band runs
it: the window's controller in an offscreen window, from the press of Find
until the frame that shows the last result (the program's own span), over a
tree of 200,000 entries, against GNU find with the three -name tests joined
by -o (target 1.3). Where one run is quick it repeats (a new process each
time, the spans added up; find as many times). Checked first: the results
are what `find -iname` gives (our name tests ignore case)."""
import os

from benchlib import Bench, Cmd, repeats_for, series, take_turns
from folders import make_tree

OWN = r"^elapsed_s=(\S+)$"
NAMES = "*.jpg; *.png; *.gif"
PIECES = ["*.jpg", "*.png", "*.gif"]


def find_args(tree, test):
    args = ["find", tree, "("]
    for i, p in enumerate(PIECES):
        args += ([] if i == 0 else ["-o"]) + [test, p]
    return args + [")"]


def body(text):
    lines = text.decode().split("\n")
    return set(l for l in lines[1:] if l and not l.startswith("elapsed_s="))


with Bench("find_names") as b:
    panel = b.bin("tools_panel")
    tree = b.work / "tree"
    folders = make_tree(tree, 198_000, per_folder=99, sized=False)
    entries = sum(len(d) + len(f) for _, d, f in os.walk(tree))
    b.check(entries >= 199_000, f"{entries:,} entries")

    found = body(Cmd("results", [panel, "find", tree, NAMES, "--list"]).output(b.work / "f.txt"))
    gnu_i = Cmd("find -iname", find_args(tree, "-iname"))
    b.check(len(found) > 10_000, f"{len(found):,} found")
    b.check_equal(found, set(gnu_i.output(b.work / "gnu.txt").decode().split("\n")) - {""},
                  "the results are GNU find's (-iname)")

    gnu = Cmd("find -name -o", find_args(tree, "-name"))

    def commands(n):
        return [Cmd("find", series([[panel, "find", tree, NAMES]] * n), own_time=OWN, own_sum=True),
                Cmd(gnu.label, series([gnu.argv] * n))]

    n = repeats_for(commands)
    t = take_turns(commands(n))
    b.figure("find \"*.jpg; *.png; *.gif\" in 200,000 entries", t["find"], t[gnu.label], target=1.3, per=n)
