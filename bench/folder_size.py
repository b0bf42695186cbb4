#!/usr/bin/env python3
"""The folder-size column's measure of a tree of 100,000 files in 1,000
folders, against `du -sb` on the same tree. Each run measures the tree
several times, as many for both, so that the quicker one's run lasts most of
a second. Checked first: the same total of file sizes
(du also counts the folders' own sizes: those are taken off its total)."""
import subprocess

from benchlib import Bench, Cmd, repeats_for, take_turns
from folders import make_tree


def commands(tree, n):
    ours = Cmd("measure_folder", [b.bin("folder_size"), tree, n])
    # -l: du measures a folder named twice only once, unless it counts every link.
    du = Cmd("du -sb", ["du", "-sbl"] + [tree] * n)
    return ours, du


with Bench("folder_size") as b:
    tree = b.work / "tree"
    make_tree(tree, 100_000)
    bytes_, files = map(int, Cmd("one", [b.bin("folder_size"), tree]).output(b.work / "o").split())
    du_total = int(Cmd("du", ["du", "-sb", tree]).output(b.work / "p").split()[0])
    dirs = subprocess.run(["find", tree, "-type", "d", "-printf", "%s\\n"], capture_output=True, text=True).stdout
    b.check(files == 100_000, "100,000 files counted")
    b.check_equal(bytes_, du_total - sum(map(int, dirs.split())), "the same bytes as du -sb, less its folders")
    n = repeats_for(lambda n: commands(tree, n))
    t = take_turns(commands(tree, n))
    b.figure("100,000 files in 1,000 folders", t["measure_folder"], t["du -sb"], target=1.2, per=n)
