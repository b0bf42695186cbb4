#!/usr/bin/env python3
"""A name search through a tree of 500,000 files in 5,000 folders, as the
Find tool runs it without an index (the name "*report*.pdf" typed in its
simple criteria, its worker walking the tree), against `find -iname` on the
same tree (our name test ignores case as -iname does). Checked first: the
same items found."""
from benchlib import Bench, Cmd, take_turns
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
    t = take_turns([ours, find])
    b.figure("500,000 files in 5,000 folders", t["Find walk"], t["find -iname"], target=1.2)
