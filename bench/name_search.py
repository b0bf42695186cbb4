#!/usr/bin/env python3
"""A name search through a tree of 500,000 files in 5,000 folders, as the
Find tool runs it without an index (the name "*report*.pdf" typed in its
simple criteria, its worker walking the tree), against `find -iname` on the
same tree (our name test ignores case as -iname does). Each run searches the
tree several times, each time in a new process, as many for both, so that
the quicker one's run lasts most of a second. Checked first: the same items
found."""
from benchlib import Bench, Cmd, repeats_for, series, take_turns
from folders import make_tree

PATTERN = "*report*.pdf"

with Bench("name_search") as b:
    tree = b.work / "tree"
    make_tree(tree, 500_000, sized=False)
    ours = Cmd("Find walk", [b.bin("name_search"), tree, PATTERN])
    find = Cmd("find -iname", ["find", tree, "-iname", PATTERN])
    mine = set(ours.output(b.work / "o").decode().splitlines())
    theirs = set(find.output(b.work / "p").decode().splitlines())
    b.check(len(mine) > 1000, f"{len(mine):,} items found")
    b.check_equal(mine, theirs, "the same items as find")

    def commands(n):
        return [Cmd(c.label, series([c.argv] * n)) for c in (ours, find)]

    n = repeats_for(commands)
    t = take_turns(commands(n))
    b.figure("500,000 files in 5,000 folders", t["Find walk"], t["find -iname"], target=1.2, per=n)
